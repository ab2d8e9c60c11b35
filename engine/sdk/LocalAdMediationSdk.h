#pragma once

#include "engine/sdk/IAdMediationSdk.h"
#include "engine/sdk/SdkStandInSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A scripted outcome for the next load of a format (tests): fill after `delay` real seconds with an advert
// whose description takes the given values (the settings' otherwise), or fail with `message`.
struct AdLoadScript {
    bool fill = true;
    double delay = 0;
    std::string message = "No fill";
    std::optional<std::string> networkName;
    std::optional<double> revenue;
    std::optional<std::string> placement;
};

// One callback of a scripted show.
enum class AdShowStep { Displayed, Clicked, Reward, Hidden, DisplayFailed };

// A scripted show (tests): its callbacks, one per frame from the frame after the show request. Hidden ends the
// show (a Reward after it still comes, as some networks send it); DisplayFailed ends it with `failureMessage`
// and nothing after it comes.
struct AdShowScript {
    std::vector<AdShowStep> steps;
    std::string failureMessage = "Display failed";
};

// The advert mediation SDK on the desktop.
//
// The initialised callback comes `initDelay` real seconds after InitializeSdk. Per unit the SDK keeps at most
// one advert: a load fills (or fails) after the load delay, a second load while one is in flight or loaded is
// merged into it, a show consumes the advert; a load before the SDK is initialised fails. A shown advert is
// drawn over the game by AdOverlay (a full-screen panel naming the format, with a close button, a "Learn more"
// button that reports a click, and the countdown to the reward on rewarded adverts; a strip at the bottom for a
// visible banner): displayed and revenue paid come in the frame after the show, a click when "Learn more" is
// tapped, the reward when the countdown ends, hidden when the close button is tapped (before the countdown
// ends: no reward). Showing a unit that has no advert ready, or while another advert is on screen, fails to
// display in the next frame. A created banner loads at once and again BannerRetrySeconds after a failure; a
// visible, loaded banner reports its revenue each time it shows.
//
// Outcomes come from the settings (fill rate, delays, failure message, reward) or, ahead of them, from the
// scripts tests queue per format. Every call and callback is a line of the journal (by default
// <data folder>/sdk/mediation.jsonl):
//   {"utc": ..., "frame": ..., "call": "Load", "format": "interstitial", "unit": "..."}
//   {..., "callback": "Loaded", "format": "interstitial", "unit": "...", "network": ..., "revenue": ...}
// The SDK key is kept for the SDK alone: the journal says whether one was set, never the key, and nothing is
// logged of it. Pending callbacks and the adverts on screen go with the SDK. Main thread only; callbacks run in
// the frame loop's Tasks phase or inside the overlay's button handlers.
class LocalAdMediationSdk : public IAdMediationSdk {
public:
    static constexpr const char* JournalName = "mediation";
    static constexpr std::size_t SdkKeyLength = 86;
    static constexpr double BannerRetrySeconds = 10.0;

    explicit LocalAdMediationSdk(AdMediationSettings settings = {});
    LocalAdMediationSdk(AdMediationSettings settings, std::string journalPath);
    ~LocalAdMediationSdk() override;
    LocalAdMediationSdk(const LocalAdMediationSdk&) = delete;
    LocalAdMediationSdk& operator=(const LocalAdMediationSdk&) = delete;

    void Configure(AdMediationSettings settings);
    const AdMediationSettings& Settings() const;

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    CallbackList<>& OnSdkInitialized() override;
    AdEvents& Events(AdFormat format) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit, const std::string& placement = {}) override;
    std::optional<AdInfo> GetAdInfo(const std::string& unit) const override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unit, Color color) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void ShowMediationDebugger() override;

    // The full-screen advert on screen, if any.
    bool IsShowing() const;
    std::optional<AdFormat> ShowingFormat() const;
    bool IsBannerShowing(const std::string& unit) const;

    // Tests: outcomes of the next loads and shows of a format, ahead of the settings, in order.
    void QueueLoad(AdFormat format, AdLoadScript script);
    void QueueShow(AdFormat format, AdShowScript script);

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace Engine
