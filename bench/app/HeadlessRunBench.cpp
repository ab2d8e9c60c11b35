// A headless run of the lanternfall executable of 600 frames without a screenshot, from process start to exit,
// on a fresh data folder each time: what an end-to-end test costs beyond its own frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int RunHeadless(int frames, const std::string& dataDir)
{
    std::vector<std::string> arguments{LANTERNFALL_EXECUTABLE, "--headless", "--frames", std::to_string(frames),
                                       "--data-dir",           dataDir,      "--seed",   "1"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The run's console lines would mix with the benchmark's table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HeadlessRunOf600Frames(benchmark::State& state)
{
    setenv("LANTERNFALL_ASSETS", LANTERNFALL_ASSETS_DIR, 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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

BENCHMARK_MAIN();
