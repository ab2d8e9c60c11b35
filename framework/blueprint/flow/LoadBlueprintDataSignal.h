#pragma once

#include <string>

namespace Kelvane::Scripts::BlueprintFlow::Signals {

// A table archive to load; no installer declares it and nothing fires it.
struct LoadBlueprintDataSignal {
    std::string Url;
    std::string Hash;
};

} // namespace Kelvane::Scripts::BlueprintFlow::Signals
