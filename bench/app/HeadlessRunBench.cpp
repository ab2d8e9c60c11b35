// A headless run of the lanternfall executable of 600 frames without a screenshot, from process start to exit,
// on a fresh data folder each time: what an end-to-end test costs beyond its own frames.
#include "RunExecutable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int RunHeadless(int frames, const std::string& dataDir)
{
    return BenchRun::RunLanternfall(
        {"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir, "--seed", "1"});
}

void HeadlessRunOf600Frames(benchmark::State& state)
{
    // A headless run needs no video driver and picks SDL's silent sound driver itself; the process's
    // environment stays the player's for the windowed run.
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("lanternfall-bench-run-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        state.ResumeTiming();
        if (RunHeadless(600, dataDir.string()) != 0) {
            state.SkipWithError("lanternfall did not exit with 0");
            break;
        }
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(HeadlessRunOf600Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

