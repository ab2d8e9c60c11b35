#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/localdata/UserLocalData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Kelvane::Scripts::LocalData::HandleLocalDataServices;
using Kelvane::Scripts::LocalData::KelvaneLocalData;

// A private folder under $TMPDIR (or /tmp), removed when the benchmark ends.
class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/lf-bench-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The three records of the game as a player who has played a while holds them.
void MakeLive(HandleLocalDataServices& store)
{
    auto framework = store.Load<KelvaneLocalData>();
    framework->ServerToken.JwtToken = std::string(600, 'j');
    framework->ServerToken.RefreshToken = std::string(64, 'r');
    framework->BlueprintModel.BlueprintDownloadUrl = "https://cdn.example/blueprints/Blueprints_v1.0.zip";
    auto user = store.Load<GameData::UserLocalData>();
    for (int id = 2; id <= 8; ++id) {
        user->UnlockedDecorationIDList.push_back(id);
        user->OwnedDecorationIDList.push_back(id);
    }
    user->UnlockedThemeIDList = {1, 2, 3, 4};
    user->ClassicModeData.MaxUnlockLevel = 120;
    auto review = store.Load<GameData::ReviewAppLocalData>();
    review->LevelShowedRatePopup = {3, 10, 25};
}

// The pause and quit write: every live record serialised, stored, and one flush. The in-memory store
// measures the records' own cost; the SQLite store adds the durable transaction.
template <class Store> void BM_StoreAllToLocal(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    TempFolder folder;
    std::shared_ptr<Store> prefs;
    if constexpr (std::is_same_v<Store, Engine::SqlitePreferenceStore>) {
        prefs = std::make_shared<Store>((folder.path / "prefs.db").string());
    } else {
        prefs = std::make_shared<Store>();
    }
    HandleLocalDataServices store(prefs);
    MakeLive(store);
    auto user = store.Load<GameData::UserLocalData>();
    for (auto _ : state) {
        ++user->CoinArchived;
        store.StoreAllToLocal();
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_StoreAllToLocal<Engine::MemoryPreferenceStore>)->Name("BM_StoreAllToLocal/memory");
BENCHMARK(BM_StoreAllToLocal<Engine::SqlitePreferenceStore>)->Name("BM_StoreAllToLocal/sqlite");

// The first read of the three records at launch.
void BM_LoadThreeRecords(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    auto prefs = std::make_shared<Engine::MemoryPreferenceStore>();
    {
        HandleLocalDataServices store(prefs);
        MakeLive(store);
        store.StoreAllToLocal();
    }
    for (auto _ : state) {
        HandleLocalDataServices store(prefs);
        benchmark::DoNotOptimize(store.Load<KelvaneLocalData>());
        benchmark::DoNotOptimize(store.Load<GameData::UserLocalData>());
        benchmark::DoNotOptimize(store.Load<GameData::ReviewAppLocalData>());
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_LoadThreeRecords);

} // namespace

BENCHMARK_MAIN();
