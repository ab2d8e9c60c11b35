/*
 * Hands a web address to an external opener program without making the game wait for it. Open
 * filters the address through IsAllowed, builds the argument list and passes it to the installed
 * spawner or, when there is none, to Spawn. Spawn starts the program directly, with no shell in
 * between, and leaves a detached thread to collect its exit status.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine {

namespace {

// An empty function means no replacement is set, and Open then uses Spawn.
UrlOpener::Spawner& CurrentSpawner()
{
    static UrlOpener::Spawner spawner;
    return spawner;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool UrlOpener::IsAllowed(std::string_view url)
{
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') {
        return false;
    }
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the
        // cast lets them pass.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool UrlOpener::Open(std::string_view url)
{
    if (!IsAllowed(url)) {
        Log::Warning("Application.OpenURL: refused an address that is not a plain http or https address");
        return false;
    }
    std::vector<std::string> arguments{OpenerProgram, std::string(url)};
    const Spawner& spawner = CurrentSpawner();
    // True tells that the program was started, not that a page was shown.
    return spawner ? spawner(arguments) : Spawn(arguments);
}

void UrlOpener::SetSpawner(Spawner spawner)
{
    CurrentSpawner() = std::move(spawner);
}

bool UrlOpener::Spawn(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        // The pointers borrow the strings in `arguments`, which must stay unchanged until the
        // spawn call returns.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The child starts with no blocked signals and default handling of the ones
    // the game may catch or ignore.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without these flags the mask and the default set above would be ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, so errno is not
    // consulted.
    int error = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        Log::Warning(std::string("Application.OpenURL: cannot start ") + arguments[0] + ": " + std::strerror(error));
        return false;
    }
    // An ended child stays a zombie until it is waited for. The thread takes pid by value because
    // it outlives this call, and it retries when a signal interrupts the wait.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace Engine
