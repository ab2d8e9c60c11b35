// The game's start-up and its memory, from the real executable, headless, on fresh data folders:
// - from process start to the first drawn frame of the loading screen: a run of 2 frames that saves that frame;
//   the counter FirstFrameMs is the time from the spawn to the run's log line "[App] First frame drawn" (the log's
//   millisecond clock), the benchmark's own time the whole run to its exit (the picture written, shutdown);
// - the peak resident memory of a returning player's run through home, the store, and a level (the assets of
//   each scene released as the next one comes), reported as the counter PeakMB. The run's adverts are the
//   end-to-end runs' (no app-open advert over home), and its log must show each screen on the way.
#include "RunExecutable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("lanternfall-bench-" + name + "-" + std::to_string(::getpid()));
}

// The local time of a log line "[YYYY-MM-DD HH:MM:SS.mmm] ..." holding `text`, of the log file at `path`.
std::optional<std::chrono::system_clock::time_point> LogLineTime(const std::filesystem::path& path,
                                                                 const std::string& text)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(text) == std::string::npos || line.size() < 25) {
            continue;
        }
        std::tm parts{};
        std::istringstream stamp(line.substr(1, 19));
        stamp >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
        if (stamp.fail()) {
            return std::nullopt;
        }
        parts.tm_isdst = -1;
        const int millis = std::stoi(line.substr(21, 3));
        return std::chrono::system_clock::from_time_t(std::mktime(&parts)) + std::chrono::milliseconds(millis);
    }
    return std::nullopt;
}

void StartToFirstLoadingFrame(benchmark::State& state)
{
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    const std::filesystem::path folder = Scratch("start");
    double firstFrameMs = 0;
    int measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        const auto spawned = std::chrono::system_clock::now();
        if (BenchRun::RunLanternfall({"--headless", "--frames", "2", "--screenshot", (folder / "loading.png").string(),
                                      "--data-dir", (folder / "data").string(), "--seed", "1"}) != 0) {
            state.SkipWithError("lanternfall did not exit with 0");
            break;
        }
        if (auto drawn = LogLineTime(folder / "data/logs/lanternfall.log", "[App] First frame drawn")) {
            firstFrameMs += std::chrono::duration<double, std::milli>(*drawn - spawned).count();
            ++measured;
        }
    }
    if (measured > 0) {
        state.counters["FirstFrameMs"] = firstFrameMs / measured;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(StartToFirstLoadingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A returning player (a first short run writes the record): home, the store and back, then play: the level at the
// frontier behind the game loading, 5 s of it.
void PeakMemoryThroughHomeStoreAndALevel(benchmark::State& state)
{
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    setenv("LANTERNFALL_SDK_SETTINGS", LANTERNFALL_E2E_ADVERTS, 1);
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
        state.PauseTiming();
        const std::filesystem::path log = folder / "data/logs/lanternfall.log";
        for (const char* screen : {"open screen view StoreScreenView", "[GameScene] Playing level 1",
                                   "open screen view GameScreenView"}) {
            if (!LogLineTime(log, screen)) {
                state.SkipWithError((std::string("the run's log has no line \"") + screen + "\"").c_str());
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["PeakMB"] = static_cast<double>(peak) / 1024.0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(PeakMemoryThroughHomeStoreAndALevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
