// A windowed run of the lanternfall executable of 600 frames, paced to 60 frames a second as players see it, on
// the display DISPLAY names (an X server in memory: tests/e2e/WithXServer.sh build/release/bench/app/bench_app).
// Reports the frame rate the run held and, as the label, the renderer SDL chose, both from the run's own log line.
#include "RunExecutable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void WindowedRunOf600Frames(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        state.SkipWithError("needs a display: run under an X server (tests/e2e/WithXServer.sh)");
        return;
    }
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("lanternfall-bench-window-" + std::to_string(::getpid()));
    double rates = 0;
    std::string renderer;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        state.ResumeTiming();
        if (BenchRun::RunLanternfall({"--frames", "600", "--data-dir", dataDir.string(), "--seed", "1"}) != 0) {
            state.SkipWithError("lanternfall did not exit with 0");
            break;
        }
        state.PauseTiming();
        std::ifstream file(dataDir / "logs" / "lanternfall.log");
        std::stringstream log;
        log << file.rdbuf();
        // "[App] Ran 600 frames in a window, 59.4 frames a second, drawn by SDL's opengl renderer"
        const std::string text = log.str();
        const std::string ran = "Ran 600 frames in a window, ";
        const std::string drawn = " frames a second, drawn by SDL's ";
        const size_t at = text.find(ran);
        const size_t by = at == std::string::npos ? at : text.find(drawn, at);
        if (by == std::string::npos) {
            state.SkipWithError("the run logged no windowed frame rate (no window opened?)");
            break;
        }
        rates += std::stod(text.substr(at + ran.size(), by - at - ran.size()));
        const size_t name = by + drawn.size();
        renderer = text.substr(name, text.find(' ', name) - name);
        ++runs;
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dataDir);
    if (runs > 0) {
        state.counters["frames_per_second"] = rates / runs;
        state.SetLabel("SDL renderer: " + renderer);
    }
}
BENCHMARK(WindowedRunOf600Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
