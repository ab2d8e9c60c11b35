#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// How the stand-in fills and shows the adverts of one format.
struct AdFormatSettings {
    // The chance (0 to 1) that a load fills.
    double fillRate = 1.0;
    // Real seconds from a load request to its loaded or failed callback.
    double loadDelay = 1.0;
    // The message of a load that does not fill.
    std::string failureMessage = "No fill";
    std::string networkName = "StandInNetwork";
    // What one impression earns, in US dollars.
    double revenue = 0.001;
    // The placement the loaded advert's description carries.
    std::string placement;
    // Rewarded adverts: seconds the advert runs before the reward is earned, and the reward.
    double countdown = 5.0;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
};

struct AdMediationSettings {
    // Real seconds from the start of the initialisation to the initialised callback.
    double initDelay = 0.5;
    AdFormatSettings banner;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings appOpen;
    // Rewarded adverts report the reward after they are hidden (the order some networks use).
    bool rewardAfterHidden = false;
    // Seeds the fill draws; 0 seeds them from the system.
    uint64_t seed = 0;
};

// The second advert SDK, which serves app-open adverts only.
struct AppOpenSdkSettings {
    double initDelay = 0.5;
    double fillRate = 1.0;
    double loadDelay = 1.0;
    std::string failureMessage = "No fill";
    // When not empty, every show fails to present with this message.
    std::string presentFailureMessage;
};

// What the remote-configuration fetches do, after `fetchDelay` real seconds:
//   Success        the values file is read: its values are fetched (they count once activated) and the
//                  status is Success; a missing or malformed file fails the fetch as Failure does, with one
//                  log line naming it;
//   Failure        the fetch task fails and the status is Failure;
//   Pending        the fetch task completes and the status is Pending (the service throttled it);
//   Canceled       the fetch task is canceled; the status stays as it was;
//   UnknownStatus  the fetch task completes with a status the SDK does not name (3).
enum class RemoteFetchOutcome { Success, Failure, Pending, Canceled, UnknownStatus };

struct RemoteConfigSettings {
    // The JSON object of fetched values, {"key": true | number | "text", ...}.
    std::string valuesFile;
    RemoteFetchOutcome fetchOutcome = RemoteFetchOutcome::Success;
    double fetchDelay = 1.0;
};

// How the stand-in SDKs of the desktop build behave (LocalAdMediationSdk, LocalAppOpenAdSdk,
// LocalRemoteConfigSdk; their keys are Engine::SdkSettings): a JSON file
//   {"adMediation": {"initDelay": 0.5, "seed": 0, "rewardAfterHidden": false,
//                    "banner": {...}, "interstitial": {...}, "rewarded": {...}, "appOpen": {...}},
//    "appOpenSdk": {"initDelay": 0.5, "fillRate": 1, "loadDelay": 1, "failureMessage": "No fill",
//                   "presentFailureMessage": ""},
//    "remoteConfig": {"valuesFile": "RemoteConfigValues.json", "fetchOutcome": "success", "fetchDelay": 1}}
// where each format has "fillRate", "loadDelay", "failureMessage", "networkName", "revenue", "placement" and,
// for rewarded adverts, "countdown", "rewardLabel" and "rewardAmount". Every member may be left out (it keeps
// its built-in value); "fetchOutcome" is "success", "failure", "pending", "canceled" or "unknownStatus"; a
// relative "valuesFile" is found beside the settings file.
struct SdkStandInSettings {
    static constexpr const char* SettingsEnvironment = "LANTERNFALL_SDK_SETTINGS";
    static constexpr const char* ValuesFileEnvironment = "LANTERNFALL_REMOTE_CONFIG_FILE";

    AdMediationSettings adMediation;
    AppOpenSdkSettings appOpenSdk;
    RemoteConfigSettings remoteConfig;

    // $LANTERNFALL_SDK_SETTINGS when set, else <assets folder>/settings/SdkStandIn.json.
    static std::string SettingsFilePath();
    // Reads the settings file; a missing or malformed one gives one log line and the built-in values.
    // $LANTERNFALL_REMOTE_CONFIG_FILE, when set, names the values file instead of the settings.
    static SdkStandInSettings Load();
    static SdkStandInSettings Load(const std::string& path);
    // FormatException naming `sourceName` and the member for malformed JSON or a value of the wrong type or
    // range (a fill rate outside 0 to 1, a negative or endless delay).
    static SdkStandInSettings FromJson(std::string_view jsonText, const std::string& sourceName,
                                       const std::string& baseFolder);
};

} // namespace Engine
