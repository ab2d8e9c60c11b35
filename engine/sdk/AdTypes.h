#pragma once

#include <string>

namespace Engine {

// The advert formats of the mediation SDK.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// The SDK's format label, as its advert descriptions carry it: "BANNER", "INTER", "REWARDED", "APPOPEN".
const char* ToLabel(AdFormat format);
// "banner", "interstitial", "rewarded", "appOpen": the names of the settings file and the journal.
const char* ToSettingName(AdFormat format);

// The SDK's description of one advert.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string Placement;
    // What the impression earned, in US dollars.
    double Revenue = 0;

    bool operator==(const AdInfo&) const = default;
};

struct AdErrorInfo {
    int Code = 0;
    std::string Message;
};

struct AdReward {
    std::string Label;
    int Amount = 0;
};

// The error codes the stand-ins report.
struct AdErrorCode {
    static constexpr int NoFill = 204;
    static constexpr int NotInitialized = -5601;
    static constexpr int NotReady = -24;
    static constexpr int DisplayFailed = -23;
};

enum class BannerPosition { TopCenter, BottomCenter };

} // namespace Engine
