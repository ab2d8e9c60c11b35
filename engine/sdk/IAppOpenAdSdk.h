#pragma once

#include "engine/platform/Device.h"
#include "engine/scene/CallbackList.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/AppOpenAd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// The application's state as the second advert SDK reports it.
enum class AppState { Background = 0, Foreground = 1 };

// The second advert SDK, which serves app-open adverts, as the game drives it: an iOS-only pause setting,
// initialisation (reported from a worker thread), app-open loads (answered on the main thread), the
// application's background and foreground changes (on the main thread), and the hand-over of work to the main
// thread. LocalAppOpenAdSdk stands in for it on the desktop and in tests.
class IAppOpenAdSdk {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdErrorInfo>)>;

    virtual ~IAppOpenAdSdk() = default;

    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(std::function<void()> onInitComplete) = 0;
    virtual void LoadAppOpenAd(const std::string& unit, ScreenOrientation orientation, LoadCallback callback) = 0;
    virtual CallbackList<AppState>& AppStateChanged() = 0;
    // Runs `action` on the main thread at the next Tasks phase; callable from any thread.
    virtual void ExecuteOnMainThread(std::function<void()> action) = 0;
};

} // namespace Engine
