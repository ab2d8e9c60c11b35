#pragma once

#include "engine/core/Math.h"
#include "engine/scene/CallbackList.h"
#include "engine/sdk/AdTypes.h"

#include <optional>
#include <string>

namespace Engine {

// The callbacks of one advert format. The unit id comes first; the banner reports only loads and revenue.
struct AdEvents {
    CallbackList<std::string, AdInfo> Loaded;
    CallbackList<std::string, AdErrorInfo> LoadFailed;
    CallbackList<std::string, AdInfo> Displayed;
    CallbackList<std::string, AdErrorInfo, AdInfo> DisplayFailed;
    CallbackList<std::string, AdInfo> Clicked;
    CallbackList<std::string, AdInfo> Hidden;
    CallbackList<std::string, AdReward, AdInfo> ReceivedReward;
    CallbackList<std::string, AdInfo> RevenuePaid;
};

// The advert mediation SDK as the game drives it: initialisation with a key and a user id; per format load,
// ready test and show; banner create, colour, show and hide; the events of each format; the description of a
// loaded advert; the SDK's debugger. LocalAdMediationSdk stands in for it on the desktop and in tests. Main
// thread only: the callbacks run on the main thread.
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // The initialised callback comes later, never inside the call.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual CallbackList<>& OnSdkInitialized() = 0;

    virtual AdEvents& Events(AdFormat format) = 0;

    // Interstitial, rewarded and app-open adverts.
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    // `placement`, when not empty, replaces the loaded advert's placement.
    virtual void Show(AdFormat format, const std::string& unit, const std::string& placement = {}) = 0;
    // The description of the advert loaded (and not yet shown) for the unit, if any.
    virtual std::optional<AdInfo> GetAdInfo(const std::string& unit) const = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

    virtual void ShowMediationDebugger() = 0;
};

} // namespace Engine
