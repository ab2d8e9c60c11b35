#pragma once

#include "engine/sdk/AdTypes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

// One loaded app-open advert of the second advert SDK. Show() puts it on screen; the SDK reports its end from a
// worker thread, as the phone SDK does: dismissed when it is closed, or failed to present. A handler must hand
// its work to the main thread (IAppOpenAdSdk::ExecuteOnMainThread). Handlers are set and replaced under a lock;
// the advert keeps no pointer to its owner. Show and Destroy belong to the main thread.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    using DismissedHandler = std::function<void()>;
    using FailedHandler = std::function<void(AdErrorInfo)>;

    // What the SDK does for its adverts: puts one on screen (its overlay panel, 0 for none), and notes an event
    // of one in its journal (from any thread).
    class Host {
    public:
        virtual ~Host() = default;
        virtual uint64_t Present(const std::shared_ptr<AppOpenAd>& ad) = 0;
        virtual void Note(const char* event, const std::string& unit, const std::string& message) = 0;
    };

    AppOpenAd(std::string unit, std::weak_ptr<Host> host);
    AppOpenAd(const AppOpenAd&) = delete;
    AppOpenAd& operator=(const AppOpenAd&) = delete;

    const std::string& Unit() const { return unit; }

    void SetOnAdDidDismissFullScreenContent(DismissedHandler handler);
    void SetOnAdFailedToPresentFullScreenContent(FailedHandler handler);

    // Shows the advert once; a second show, a show after Destroy or after the SDK has gone fails to present.
    void Show();
    // Releases the advert: its panel goes and its handlers are dropped.
    void Destroy();
    bool IsDestroyed() const { return destroyed; }

    // The SDK's reports, delivered on a worker thread.
    void ReportDismissed();
    void ReportFailedToPresent(AdErrorInfo error);

private:
    void Note(const char* event, const std::string& message = {});

    std::string unit;
    std::weak_ptr<Host> host;
    mutable std::mutex mutex;
    DismissedHandler onDismissed;
    FailedHandler onFailed;
    std::atomic<bool> destroyed = false;
    bool shown = false;
    uint64_t panel = 0;
};

} // namespace Engine
