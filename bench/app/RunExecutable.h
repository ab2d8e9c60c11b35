#pragma once

// Runs the lanternfall executable to its end, for the benchmarks of whole runs.
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace BenchRun {

// Runs LANTERNFALL_EXECUTABLE with `options`, its console lines kept off the benchmark's table; its exit code,
// or -1 when it did not start or did not exit normally. `peakKilobytes`, when given, takes the run's peak
// resident memory.
inline int RunLanternfall(const std::vector<std::string>& options, long* peakKilobytes = nullptr)
{
    std::vector<std::string> arguments{LANTERNFALL_EXECUTABLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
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
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    if (peakKilobytes != nullptr) {
        *peakKilobytes = usage.ru_maxrss;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace BenchRun
