/*
 * Simulates an app-open advert SDK whose loads hand out advert objects and whose shows are
 * reported back through those objects. Impl is the host of each AppOpenAd: a load creates the
 * advert with a weak pointer to Impl, and Present answers with a script, a configured failure or
 * an overlay panel. Dismissals, presentation failures and the initialisation callback go through
 * the thread pool, while load callbacks run directly in the coroutine that finishes the load.
 * Journal entries requested on another thread are posted to the main thread first. Initialize has
 * to complete before a load is requested for it to fill.
 */
#include "engine/sdk/LocalAppOpenAdSdk.h"

#include "engine/async/Awaitables.h"
#include "engine/async/MainThread.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkJournal.h"

#include <algorithm>
#include <deque>
#include <random>

namespace Engine {

struct LocalAppOpenAdSdk::Impl : AppOpenAd::Host, std::enable_shared_from_this<Impl> {
    explicit Impl(std::string journalPath) : journal(std::move(journalPath)) {}

    AppOpenSdkSettings settings;
    bool initialized = false;
    bool initializing = false;
    CallbackList<AppState> appStateChanged;
    Application::Registration pauseRegistration;
    std::deque<AppOpenLoadScript> loadScripts;
    std::deque<AppOpenShowScript> showScripts;
    // Counts filled loads only, not requests or failures.
    int loads = 0;
    std::mt19937_64 random{std::random_device{}()};
    SdkJournal journal;
    // Last, so it ends first: nothing pending resumes on a half-destroyed SDK.
    Lifetime lifetime;

    void Write(const char* event, const std::string& unit, const std::string& message)
    {
        nlohmann::ordered_json line;
        line["call"] = event;
        if (!unit.empty()) {
            line["unit"] = unit;
        }
        if (!message.empty()) {
            line["message"] = message;
        }
        journal.Write(line);
    }

    void Note(const char* event, const std::string& unit, const std::string& message) override
    {
        if (MainThread::IsCurrent()) {
            Write(event, unit, message);
            return;
        }
        // The journal belongs to the main thread.
        std::weak_ptr<Impl> weak = weak_from_this();
        // Copied into a string because the posted action runs later, when the memory behind event
        // may no longer be valid.
        std::string name = event;
        MainThread::Post([weak, name, unit, message] {
            if (auto self = weak.lock()) {
                self->Write(name.c_str(), unit, message);
            }
        });
    }

    // Chooses how a show goes: a queued script first, then the failure message from the settings,
    // then a real panel. 0 is returned when no panel was opened, and the outcome then comes from
    // RunScriptedShow.
    uint64_t Present(const std::shared_ptr<AppOpenAd>& ad) override
    {
        if (!showScripts.empty()) {
            AppOpenShowScript script = std::move(showScripts.front());
            showScripts.pop_front();
            RunScriptedShow(ad, std::move(script)).Forget();
            return 0;
        }
        if (!settings.presentFailureMessage.empty()) {
            RunScriptedShow(ad, {false, settings.presentFailureMessage}).Forget();
            return 0;
        }
        FullScreenAdView view;
        view.title = "App-open advert";
        view.detail = "Second advert SDK - " + ad->Unit();
        // The panel doesn't keep the advert alive; if its owners have let go of it, closing the
        // panel reports nothing. The queued job holds a shared pointer, so the advert lasts until
        // its report is done.
        std::weak_ptr<AppOpenAd> weak = ad;
        view.onClose = [weak] {
            if (auto shown = weak.lock()) {
                ThreadPool::Main().Enqueue([shown] { shown->ReportDismissed(); });
            }
        };
        return AdOverlay::Present(std::move(view));
    }

    Task<void> RunInitialize(double delay, std::function<void()> onInitComplete)
    {
        co_await BindLifetime(lifetime.Token());
        co_await Delay(std::max(0.0, delay), DelayType::Unscaled);
        initializing = false;
        // Set before the callback is queued, so a load requested from the callback finds the SDK
        // initialised.
        initialized = true;
        Write("Initialized", {}, {});
        if (onInitComplete) {
            ThreadPool::Main().Enqueue(std::move(onInitComplete));
        }
    }

    // Finishes one load after its delay and gives the callback either an advert or an error. Unit,
    // script and callback are held by value because the coroutine outlives the call that started
    // it.
    Task<void> RunLoad(std::string unit, AppOpenLoadScript script, LoadCallback callback)
    {
        co_await BindLifetime(lifetime.Token());
        co_await Delay(std::max(0.0, script.delay), DelayType::Unscaled);
        if (!script.fill) {
            Write("LoadFailed", unit, script.message);
            if (callback) {
                callback(nullptr,
                         AdErrorInfo{initialized ? AdErrorCode::NoFill : AdErrorCode::NotInitialized, script.message});
            }
            co_return;
        }
        loads++;
        // The weak host pointer lets an advert outlive the SDK without keeping Impl alive.
        auto ad = std::make_shared<AppOpenAd>(unit, std::weak_ptr<AppOpenAd::Host>(weak_from_this()));
        Write("Loaded", unit, {});
        if (callback) {
            callback(std::move(ad), std::nullopt);
        }
    }

    // Plays a show without a panel: one frame later the advert is reported as dismissed or as
    // failed. The shared pointer keeps the advert alive through the wait and the queued job.
    Task<void> RunScriptedShow(std::shared_ptr<AppOpenAd> ad, AppOpenShowScript script)
    {
        co_await BindLifetime(lifetime.Token());
        co_await NextFrame();
        if (script.presents) {
            ThreadPool::Main().Enqueue([ad] { ad->ReportDismissed(); });
        } else {
            std::string message = script.failureMessage;
            ThreadPool::Main().Enqueue([ad, message] {
                ad->ReportFailedToPresent({AdErrorCode::DisplayFailed, message});
            });
        }
    }
};

LocalAppOpenAdSdk::LocalAppOpenAdSdk(AppOpenSdkSettings settings)
    : LocalAppOpenAdSdk(std::move(settings), SdkJournal::PathFor(JournalName))
{
}

LocalAppOpenAdSdk::LocalAppOpenAdSdk(AppOpenSdkSettings settings, std::string journalPath)
    : impl(std::make_shared<Impl>(std::move(journalPath)))
{
    impl->settings = std::move(settings);
    // The application's background and foreground changes, as this SDK reports them.
    Impl* state = impl.get();
    // Captures a plain pointer, which is valid because the registration belongs to the same Impl
    // and is reset when the SDK is destroyed.
    impl->pauseRegistration = Application::AddPauseCallback([state](bool paused) {
        state->Write(paused ? "Background" : "Foreground", {}, {});
        state->appStateChanged.Invoke(paused ? AppState::Background : AppState::Foreground);
    });
}

LocalAppOpenAdSdk::~LocalAppOpenAdSdk()
{
    // Done explicitly because a weak pointer locked elsewhere can keep Impl alive a little longer
    // than this object; pause callbacks stop here regardless.
    impl->pauseRegistration.Reset();
}

void LocalAppOpenAdSdk::Configure(AppOpenSdkSettings settings)
{
    impl->settings = std::move(settings);
}

const AppOpenSdkSettings& LocalAppOpenAdSdk::Settings() const
{
    return impl->settings;
}

void LocalAppOpenAdSdk::SetiOSAppPauseOnBackground(bool pause)
{
    // Only journalled; nothing here acts on the value.
    impl->Write("SetiOSAppPauseOnBackground", {}, pause ? "true" : "false");
}

void LocalAppOpenAdSdk::Initialize(std::function<void()> onInitComplete)
{
    // An SDK that is already initialised still answers, through the thread pool as on the first
    // call, but without the delay or a journal line.
    if (impl->initialized) {
        if (onInitComplete) {
            ThreadPool::Main().Enqueue(std::move(onInitComplete));
        }
        return;
    }
    impl->Write("Initialize", {}, {});
    impl->initializing = true;
    impl->RunInitialize(impl->settings.initDelay, std::move(onInitComplete)).Forget();
}

bool LocalAppOpenAdSdk::IsInitialized() const
{
    return impl->initialized;
}

void LocalAppOpenAdSdk::LoadAppOpenAd(const std::string& unit, ScreenOrientation orientation, LoadCallback callback)
{
    impl->Write("LoadAppOpenAd", unit, orientation == ScreenOrientation::Portrait ? "portrait" : "landscape");
    AppOpenLoadScript script;
    // Scripts are used only once the SDK is initialised, so an early request fails and leaves the
    // queue as it was. Otherwise the settings decide: with a fillRate of 0.5, a draw of 0.4 fills
    // and 0.6 fails.
    if (!impl->initialized) {
        script.fill = false;
        script.message = "The SDK is not initialised";
    } else if (!impl->loadScripts.empty()) {
        script = std::move(impl->loadScripts.front());
        impl->loadScripts.pop_front();
    } else {
        script.fill = std::uniform_real_distribution<double>(0.0, 1.0)(impl->random) < impl->settings.fillRate;
        script.delay = impl->settings.loadDelay;
        script.message = impl->settings.failureMessage;
    }
    // Requests aren't merged: two calls for the same unit run separately, and each reports to its
    // own callback.
    impl->RunLoad(unit, std::move(script), std::move(callback)).Forget();
}

CallbackList<AppState>& LocalAppOpenAdSdk::AppStateChanged()
{
    return impl->appStateChanged;
}

void LocalAppOpenAdSdk::ExecuteOnMainThread(std::function<void()> action)
{
    MainThread::Post(std::move(action));
}

void LocalAppOpenAdSdk::QueueLoad(AppOpenLoadScript script)
{
    impl->loadScripts.push_back(std::move(script));
}

void LocalAppOpenAdSdk::QueueShow(AppOpenShowScript script)
{
    impl->showScripts.push_back(std::move(script));
}

int LocalAppOpenAdSdk::LoadCount() const
{
    return impl->loads;
}

} // namespace Engine
