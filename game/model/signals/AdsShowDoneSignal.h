#pragma once

namespace Signals::Ads {

// An interstitial or rewarded advert has closed.
struct AdsShowDoneSignal {};

} // namespace Signals::Ads
