// The game's start-up and its memory, from the real executable, headless, on fresh data folders:
// - from process start to the first drawn frame of the loading screen (a run of 2 frames saving that frame; its
//   end, shutdown included, is the mark, so the figure is an upper bound);
// - the peak resident memory of a returning player's run through home, the store, and a level (the assets of
//   each scene released as the next one comes), reported as the counter PeakMB.
#include "RunExecutable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("lanternfall-bench-" + name + "-" + std::to_string(::getpid()));
}

void StartToFirstLoadingFrame(benchmark::State& state)
{
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    const std::filesystem::path folder = Scratch("start");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        if (BenchRun::RunLanternfall({"--headless", "--frames", "2", "--screenshot", (folder / "loading.png").string(),
                                      "--data-dir", (folder / "data").string(), "--seed", "1"}) != 0) {
            state.SkipWithError("lanternfall did not exit with 0");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(StartToFirstLoadingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A returning player (a first short run writes the record): home, the store and back, then play: the level at the
// frontier behind the game loading, 5 s of it.
void PeakMemoryThroughHomeStoreAndALevel(benchmark::State& state)
{
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    const std::filesystem::path folder = Scratch("memory");
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string data = (folder / "data").string();
        const std::string script = (folder / "script.json").string();
        std::ofstream(script) << R"([{"frame": 440, "type": "down", "x": 690, "y": 1380},
 {"frame": 442, "type": "up", "x": 690, "y": 1380},
 {"frame": 560, "type": "down", "x": 110, "y": 110},
 {"frame": 562, "type": "up", "x": 110, "y": 110},
 {"frame": 620, "type": "down", "x": 540, "y": 1110},
 {"frame": 622, "type": "up", "x": 540, "y": 1110}])";
        if (BenchRun::RunLanternfall({"--headless", "--frames", "2", "--data-dir", data}) != 0) {
            state.SkipWithError("the first run did not exit with 0");
            break;
        }
        state.ResumeTiming();
        if (BenchRun::RunLanternfall(
                {"--headless", "--frames", "1100", "--input-script", script, "--data-dir", data, "--seed", "1"},
                &peak) != 0) {
            state.SkipWithError("lanternfall did not exit with 0");
            break;
        }
    }
    state.counters["PeakMB"] = static_cast<double>(peak) / 1024.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(PeakMemoryThroughHomeStoreAndALevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
