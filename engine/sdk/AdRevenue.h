#pragma once

#include <string>

namespace Engine {

// One advert revenue as the measurement SDK receives it.
struct AdRevenue {
    // The measurement SDK's identifier of the advert mediation service the revenue came through.
    std::string source;
    double revenue = 0;
    // ISO 4217 ("USD").
    std::string currency;
    // The advert network that filled the advert.
    std::string network;
    std::string adUnit;
    std::string placement;

    bool operator==(const AdRevenue&) const = default;
};

} // namespace Engine
