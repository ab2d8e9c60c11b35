// Whole frames (input, UI events, timelines, drawing at 540 x 960 in software, end of frame) of the screen flow
// over the game's assets: the home screen alone, the same screen under a blurred popup once its capture has been
// taken, and, for scale, the popup with its blur source left capturing every frame. The blurred popup costs one
// capture in the frame it shows in, then one still image a frame.
#include "engine/core/Log.h"
#include "engine/ui/UIBlur.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ScreenFlowTests;

std::unique_ptr<HeadlessStage> HomeStage()
{
    Engine::Log::SetConsoleEnabled(false);
    auto stage = std::make_unique<HeadlessStage>(SCREENFLOW_ASSETS_DIR);
    stage->Await(stage->manager->OpenScreen<ArtHomePresenter>());
    stage->Settle();
    return stage;
}

void OpenBlurredPopup(HeadlessStage& stage)
{
    stage.Await(stage.manager->OpenScreen<ArtBlurPopupPresenter>());
    stage.Settle();
}

void BM_FrameHomeScreen(benchmark::State& state)
{
    auto stage = HomeStage();
    for (auto _ : state) {
        stage->Step();
    }
}
BENCHMARK(BM_FrameHomeScreen)->Unit(benchmark::kMillisecond);

void BM_FrameBlurredPopup(benchmark::State& state)
{
    auto stage = HomeStage();
    OpenBlurredPopup(*stage);
    for (auto _ : state) {
        stage->Step();
    }
    state.counters["captures"] = stage->Blur().BlurImageSource()->CaptureCount();
}
BENCHMARK(BM_FrameBlurredPopup)->Unit(benchmark::kMillisecond);

void BM_FrameBlurCapturingEveryFrame(benchmark::State& state)
{
    auto stage = HomeStage();
    OpenBlurredPopup(*stage);
    stage->Blur().BlurImageSource()->SetEnabled(true);
    for (auto _ : state) {
        stage->Step();
    }
    state.counters["captures"] = stage->Blur().BlurImageSource()->CaptureCount();
}
BENCHMARK(BM_FrameBlurCapturingEveryFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
