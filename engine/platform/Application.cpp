/*
 * Keeps the application's lifecycle state in one process-wide object and runs the pause and quit
 * callbacks from it. Adding a callback stores it under a fresh id and returns a registration that
 * erases that id. A dispatch works from a copy of the ids, so callbacks may add or remove others
 * while it runs. A quit can come from a flag in the state or from the signal number the handler
 * stores, and the two are read together. Frame rate, URLs and reachability are passed on to other
 * classes.
 */
#include "engine/platform/Application.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

#include "LanternfallVersion.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

namespace {

// Set by the signal handler, read by the main thread.
volatile std::sig_atomic_t pendingSignal = 0;

// Runs in signal context, where locking, allocating or logging is not allowed, so it only stores
// the number or calls signal() and raise(). The second signal need not be the same one: SIGINT
// followed by SIGTERM ends the process with SIGTERM.
extern "C" void OnQuitSignal(int signal)
{
    if (pendingSignal != 0) {
        // Asked twice: the game did not get to quitting, so let the signal end it.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes once
        // this function returns.
        std::raise(signal);
        return;
    }
    pendingSignal = signal;
}

constexpr int QuitSignals[] = {SIGINT, SIGTERM};

// previous[i] belongs to QuitSignals[i]. The installed flag keeps a second install from saving our
// own handler as the previous one.
struct SavedHandlers {
    bool installed = false;
    struct sigaction previous[std::size(QuitSignals)]{};
};

SavedHandlers& Handlers()
{
    static SavedHandlers handlers;
    return handlers;
}

template <typename Callback> struct Entry {
    uint64_t id;
    Callback callback;
};

struct LifecycleState {
    std::vector<Entry<Application::PauseCallback>> pause;
    std::vector<Entry<Application::QuitCallback>> quit;
    // Shared by both lists and left alone by ResetForTests(), so a registration from before a
    // reset cannot erase a newer callback.
    uint64_t nextId = 1;
    bool paused = false;
    bool quitRequested = false;
    int exitCode = 0;
    bool quitCallbacksRan = false;
    RuntimePlatform platform = RuntimePlatform::Android;
};

LifecycleState& State()
{
    static LifecycleState state;
    return state;
}

// Runs each callback registered when the dispatch starts, skipping any that an
// earlier callback removed; one that throws is logged and the rest still run.
template <typename Callback, typename Invoke> void Dispatch(std::vector<Entry<Callback>>& list, Invoke invoke)
{
    // Ids stay valid when a callback changes the vector, while iterators would not. With 1, 2, 3
    // registered, if 1 removes 2 and adds 4, this dispatch runs 1 and 3, and 4 waits for the next
    // one.
    std::vector<uint64_t> ids;
    ids.reserve(list.size());
    for (const auto& entry : list) {
        ids.push_back(entry.id);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.id == id; });
        if (it == list.end()) {
            continue;
        }
        Callback callback = it->callback; // the list may change while it runs
        try {
            invoke(callback);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

} // namespace

const char* ToString(RuntimePlatform platform)
{
    switch (platform) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    }
    return "Unknown";
}

namespace {
// The id is unique across both lists, so at most one entry goes. If a reset has already cleared
// it, nothing happens.
Application::Registration RegistrationOf(uint64_t id)
{
    return Application::Registration([id] {
        auto& state = State();
        std::erase_if(state.pause, [id](const auto& e) { return e.id == id; });
        std::erase_if(state.quit, [id](const auto& e) { return e.id == id; });
    });
}
} // namespace

std::string_view Application::Version()
{
    return LANTERNFALL_VERSION;
}

RuntimePlatform Application::Platform()
{
    return State().platform;
}

void Application::SetPlatform(RuntimePlatform platform)
{
    State().platform = platform;
}

int Application::TargetFrameRate()
{
    return FrameLoop::Main().TargetFrameRate();
}

void Application::SetTargetFrameRate(int fps)
{
    FrameLoop::Main().SetTargetFrameRate(fps);
}

// A callback added while the application is paused is not told so; it hears of the next change
// only.
Application::Registration Application::AddPauseCallback(PauseCallback callback)
{
    auto& state = State();
    uint64_t id = state.nextId++;
    state.pause.push_back({id, std::move(callback)});
    return RegistrationOf(id);
}

Application::Registration Application::AddQuitCallback(QuitCallback callback)
{
    auto& state = State();
    uint64_t id = state.nextId++;
    state.quit.push_back({id, std::move(callback)});
    return RegistrationOf(id);
}

void Application::NotifyPause(bool paused)
{
    auto& state = State();
    if (state.paused == paused) {
        return;
    }
    // Stored before the dispatch, so callbacks see the new value in IsPaused() and a nested call
    // with the same value returns at once.
    state.paused = paused;
    Dispatch(state.pause, [paused](const PauseCallback& callback) { callback(paused); });
}

bool Application::IsPaused()
{
    return State().paused;
}

void Application::RequestQuit()
{
    State().quitRequested = true;
}

// A later RequestQuit() keeps this exit code; a later failure replaces it.
void Application::RequestQuitWithFailure(int exitCode)
{
    State().quitRequested = true;
    State().exitCode = exitCode;
}

int Application::ExitCode()
{
    return State().exitCode;
}

bool Application::IsQuitRequested()
{
    return State().quitRequested || pendingSignal != 0;
}

int Application::QuitSignal()
{
    return pendingSignal;
}

bool Application::RunQuitCallbacks()
{
    auto& state = State();
    if (state.quitCallbacksRan) {
        return false;
    }
    // Set before the dispatch, so a quit callback that calls this method again gets false instead
    // of starting a second round.
    state.quitCallbacksRan = true;
    state.quitRequested = true;
    // The signal is logged here, on the main thread, because the handler itself must not log.
    if (pendingSignal != 0) {
        Log::Message(std::string("Received ") + SignalName(pendingSignal) + ": quitting");
    }
    Dispatch(state.quit, [](const QuitCallback& callback) { callback(); });
    return true;
}

void Application::InstallSignalHandlers()
{
    auto& handlers = Handlers();
    if (handlers.installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls that support it resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(QuitSignals); ++i) {
        sigaction(QuitSignals[i], &action, &handlers.previous[i]);
    }
    handlers.installed = true;
}

// A signal that has already arrived stays pending, so IsQuitRequested() remains true after the
// handlers are gone.
void Application::RemoveSignalHandlers()
{
    auto& handlers = Handlers();
    if (!handlers.installed) {
        return;
    }
    for (size_t i = 0; i < std::size(QuitSignals); ++i) {
        sigaction(QuitSignals[i], &handlers.previous[i], nullptr);
    }
    handlers.installed = false;
}

bool Application::OpenURL(std::string_view url)
{
    return UrlOpener::Open(url);
}

NetworkReachability Application::InternetReachability()
{
    return Reachability::Current();
}

// Drops the callbacks without calling them. Installed signal handlers stay installed.
void Application::ResetForTests()
{
    auto& state = State();
    state.pause.clear();
    state.quit.clear();
    state.paused = false;
    state.quitRequested = false;
    state.exitCode = 0;
    state.quitCallbacksRan = false;
    state.platform = RuntimePlatform::Android;
    pendingSignal = 0;
}

} // namespace Engine
