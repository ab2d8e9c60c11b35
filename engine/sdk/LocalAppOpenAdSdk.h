#pragma once

#include "engine/sdk/IAppOpenAdSdk.h"
#include "engine/sdk/SdkStandInSettings.h"

#include <memory>
#include <string>

namespace Engine {

// A scripted outcome for the next load (tests): fill after `delay` real seconds, or fail with `message`.
struct AppOpenLoadScript {
    bool fill = true;
    double delay = 0;
    std::string message = "No fill";
};

// A scripted outcome for the next show (tests): the advert is dismissed, or fails to present, in the frame
// after Show(), with no panel on screen.
struct AppOpenShowScript {
    bool presents = true;
    std::string failureMessage = "Failed to present";
};

// The second advert SDK on the desktop. Initialize reports its end from a worker thread, `initDelay` real
// seconds later. A load answers on the main thread after the load delay with an advert or an error (no fill per
// the fill rate, or "not initialised" before the initialisation has ended). AppStateChanged reports the
// engine's pause callbacks (background when the window is minimised, foreground when it comes back). A shown
// advert is a full-screen panel of AdOverlay ("App-open advert" with a close button); its end is reported from a
// worker thread (AppOpenAd). Outcomes come from the settings or, ahead of them, from the scripts tests queue.
// Every call and report is a line of the journal (by default <data folder>/sdk/appOpen.jsonl); reports from
// workers are written on the main thread. Answers still pending go with the SDK.
class LocalAppOpenAdSdk : public IAppOpenAdSdk {
public:
    static constexpr const char* JournalName = "appOpen";

    explicit LocalAppOpenAdSdk(AppOpenSdkSettings settings = {});
    LocalAppOpenAdSdk(AppOpenSdkSettings settings, std::string journalPath);
    ~LocalAppOpenAdSdk() override;
    LocalAppOpenAdSdk(const LocalAppOpenAdSdk&) = delete;
    LocalAppOpenAdSdk& operator=(const LocalAppOpenAdSdk&) = delete;

    void Configure(AppOpenSdkSettings settings);
    const AppOpenSdkSettings& Settings() const;

    void SetiOSAppPauseOnBackground(bool pause) override;
    void Initialize(std::function<void()> onInitComplete) override;
    bool IsInitialized() const;
    void LoadAppOpenAd(const std::string& unit, ScreenOrientation orientation, LoadCallback callback) override;
    CallbackList<AppState>& AppStateChanged() override;
    void ExecuteOnMainThread(std::function<void()> action) override;

    // Tests: outcomes of the next loads and shows, ahead of the settings; the adverts loaded so far.
    void QueueLoad(AppOpenLoadScript script);
    void QueueShow(AppOpenShowScript script);
    int LoadCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace Engine
