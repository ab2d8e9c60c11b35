#pragma once

#include "engine/core/ScopedRegistration.h"

#include "engine/platform/Reachability.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {

// The platform the game believes it runs on. The desktop build stands in for the
// phone and reports Android unless a test chooses another.
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

const char* ToString(RuntimePlatform platform);

// Application services: version, platform, frame rate, the pause and quit
// lifecycle, opening a URL and network reachability. Main thread only, except
// that the SIGINT/SIGTERM handler may run on any thread (it only sets a flag).
//
// Quit flow: Quit()/RequestQuit(), window close or a SIGINT/SIGTERM make
// IsQuitRequested() true; the window's loop sees it, leaves, and calls
// RunQuitCallbacks() on the main thread, which runs every quit callback once.
class Application {
public:
    using PauseCallback = std::function<void(bool paused)>;
    using QuitCallback = std::function<void()>;

    // Removes its callback when destroyed (or on Reset()).
    using Registration = ScopedRegistration;

    // The application's version text, from the build (the CMake project version).
    static std::string_view Version();

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);

    static int TargetFrameRate();
    // Forwards to the main frame loop; a value of 0 or less means 60.
    static void SetTargetFrameRate(int fps);

    // Called with true when the application goes to the background (window
    // minimised) and with false when it comes back, in registration order.
    [[nodiscard]] static Registration AddPauseCallback(PauseCallback callback);
    // Called once when the application quits, in registration order.
    [[nodiscard]] static Registration AddQuitCallback(QuitCallback callback);

    // The window layer reports minimise (true) and restore (false). Repeating the
    // current state calls nothing.
    static void NotifyPause(bool paused);
    static bool IsPaused();

    // The game's request to quit; the loop ends at the end of this frame.
    static void Quit() { RequestQuit(); }
    static void RequestQuit();
    // A quit because the game cannot go on (an asset it needs did not load): the process ends with `exitCode`.
    static void RequestQuitWithFailure(int exitCode = 1);
    // What the process ends with: 0, or the failure's code.
    static int ExitCode();
    // True once Quit() was called or SIGINT/SIGTERM arrived.
    static bool IsQuitRequested();
    // The signal that asked to quit (SIGINT or SIGTERM), or 0.
    static int QuitSignal();
    // Runs every quit callback, the first time only; true when it ran them now.
    // A callback that throws is logged and the others still run.
    static bool RunQuitCallbacks();

    // SIGINT and SIGTERM then request a clean quit; a second one ends the
    // process at once (the default action), for a game that no longer answers.
    static void InstallSignalHandlers();
    // Restores the handlers that were there before InstallSignalHandlers().
    static void RemoveSignalHandlers();

    // Opens an http or https address with the system opener; see UrlOpener.
    static bool OpenURL(std::string_view url);
    static NetworkReachability InternetReachability();

    // Back to a fresh start: no callbacks, not paused, no quit, Android (tests).
    static void ResetForTests();
};

} // namespace Engine
