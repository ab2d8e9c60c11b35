// A frame of the store screen (input, UI events and layout, the page scrollers, timelines, tasks, tweens, end
// of frame) with both tabs' pages built, nothing drawn: the logic and layout a frame of the store costs. The
// decoration tab holds 20 items on three pages, the theme tab the shipped four; a second case glides between
// decoration pages all along.
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"
#include "engine/sdk/RecordingAnalyticsSdk.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/RecordingMeasurementSdk.h"
#include "engine/ui/Button.h"
#include "game/ui/store/DecorationContainerPresenter.h"
#include "game/ui/store/StoreComponentTypes.h"
#include "game/ui/store/StoreScreenPresenter.h"
#include "game/ui/store/ThemeContainerPresenter.h"
#include "tests/game/ui/GameScreens.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace GameScreensTesting;

// Holds an opened store screen, ready to step. The constructor returns only once the pages are
// built, so a benchmark that makes one before its loop times none of the setup.
struct StoreStage {
    StoreStage()
    {
        Engine::Log::SetConsoleEnabled(false);
        dataFolder = std::filesystem::temp_directory_path() / "lanternfall-store-bench";
        std::filesystem::create_directories(dataFolder);
        // Set before the stage is made, so that whatever the screen keeps in the data folder goes
        // to the temporary one.
        Engine::Paths::SetDataFolder(dataFolder.string());
        UI::Screen::RegisterStoreComponentTypes();
        screens.decorations = Decorations(20);
        screens.sdks = {
            std::make_shared<Engine::LocalAdMediationSdk>(Engine::AdMediationSettings{}),
            std::make_shared<Engine::LocalAppOpenAdSdk>(Engine::AppOpenSdkSettings{}),
            std::make_shared<Engine::RecordingAnalyticsSdk>(),
            std::make_shared<Engine::RecordingAttributionSdk>(),
            std::make_shared<Engine::RecordingMeasurementSdk>(),
            std::make_shared<Engine::SdkSettings>(),
            std::make_shared<Publishing::RemoteConfigService>(std::make_shared<Engine::LocalRemoteConfigSdk>())};
        stage = screens.MakeStage(
            STORE_ASSETS_DIR, R"({"template": "StoreScreenView"})",
            [](Engine::DiContainer& scene) {
                Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<
                    UI::Screen::StoreScreenPresenter>(scene);
            },
            false);
        store = stage->Await(stage->manager->OpenScreen<UI::Screen::StoreScreenPresenter>());
        // Opening the screen is not enough, as its pages may still be building, and that work
        // would fall into the timed frames. The size is tested before back(), which must not be
        // called on an empty list. The 3 belongs to the 20 decorations above: change one so that
        // the page count differs and this condition is never met.
        stage->RunUntil([&] {
            return store->IsBuilt() && store->DecorationPages().size() == 3 &&
                   store->DecorationPages().back()->IsBuilt() && store->ThemePages().front()->IsBuilt();
        });
        stage->Settle();
    }
    ~StoreStage()
    {
        // The presenter goes first, then its stage, and only then the paths and the folder they
        // may still be using. Leaving these two to the members' own destruction would run them
        // after the folder is gone.
        store.reset();
        stage.reset();
        Engine::Paths::ResetForTests();
        // With an error code, a failed removal is ignored instead of throwing out of a destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }

    std::filesystem::path dataFolder;
    GameScreens screens;
    std::unique_ptr<ScreenFlowTests::HeadlessStage> stage;
    std::shared_ptr<UI::Screen::StoreScreenPresenter> store;
};

void BM_FrameStoreScreen(benchmark::State& state)
{
    StoreStage s;
    for (auto _ : state) {
        s.stage->Step();
    }
    // A fixed label, not a count taken from the screen: 20 decorations and four themes. Keep it in
    // step with the constructor.
    state.counters["items"] = 20 + 4;
}
BENCHMARK(BM_FrameStoreScreen)->Unit(benchmark::kMillisecond);

void BM_FrameStoreScreenPaging(benchmark::State& state)
{
    StoreStage s;
    Engine::Button& next = *s.store->View->DecorationNextPageBtn();
    Engine::Button& previous = *s.store->View->DecorationPrePageBtn();
    // Starts at 0 with each new stage, so every run presses the buttons in the same order.
    int frame = 0;
    for (auto _ : state) {
        // One press every 30 frames, in a cycle of four: frames 0 and 30 press next, 60 and 90
        // press previous, and 120 starts over with next. Two steps each way are as many as three
        // pages allow. The press is inside the timed loop, so its cost counts too.
        if (frame % 30 == 0) {
            (frame / 30 % 4 < 2 ? next : previous).Press();
        }
        ++frame;
        s.stage->Step();
    }
}
BENCHMARK(BM_FrameStoreScreenPaging)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
