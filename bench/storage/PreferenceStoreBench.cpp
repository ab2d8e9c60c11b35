#include "engine/storage/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A private folder under $TMPDIR (or /tmp), removed when the benchmark ends.
class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/lf-bench-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// The game's pause and quit write: three JSON records of about 4 KiB each, then
// one durable save.
void BM_SaveThreeRecords(benchmark::State& state)
{
    TempFolder folder;
    Engine::SqlitePreferenceStore store((folder.path / "prefs.db").string());
    std::string record(4096, 'r');
    const char* keys[] = {"LD-KelvaneLocalData", "LD-UserLocalData", "LD-ReviewAppLocalData"};
    size_t round = 0;
    for (auto _ : state) {
        for (const char* key : keys) {
            record[round % record.size()] = static_cast<char>('a' + round % 26);
            ++round;
            store.SetString(key, record);
        }
        store.Save();
    }
    if (!store.LastSaveSucceeded()) {
        state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * 4096);
}
BENCHMARK(BM_SaveThreeRecords)->Unit(benchmark::kMicrosecond);

// Start-up: opening the store file and reading the three records.
void BM_OpenWithThreeRecords(benchmark::State& state)
{
    TempFolder folder;
    const std::string path = (folder.path / "prefs.db").string();
    {
        Engine::SqlitePreferenceStore store(path);
        for (const char* key : {"LD-KelvaneLocalData", "LD-UserLocalData", "LD-ReviewAppLocalData"}) {
            store.SetString(key, std::string(4096, 'r'));
        }
        store.Save();
    }
    for (auto _ : state) {
        Engine::SqlitePreferenceStore store(path);
        benchmark::DoNotOptimize(store.GetString("LD-UserLocalData"));
    }
}
BENCHMARK(BM_OpenWithThreeRecords)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
