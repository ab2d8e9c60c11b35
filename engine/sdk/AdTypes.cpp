/*
 * Turns an advert format into fixed text through two switches, one for the SDK's label and one for
 * the settings name; a value outside the enum gets the unknown text instead of failing.
 */
#include "engine/sdk/AdTypes.h"

namespace Engine {

const char* ToLabel(AdFormat format)
{
    switch (format) {
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::AppOpen:
        return "APPOPEN";
    }
    return "UNKNOWN";
}

const char* ToSettingName(AdFormat format)
{
    switch (format) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    case AdFormat::AppOpen:
        return "appOpen";
    }
    return "unknown";
}

} // namespace Engine
