#pragma once

namespace Kelvane::Scripts::BlueprintFlow::Signals {

// The progress of a table-archive download, 0 to 100.
struct LoadBlueprintDataProgressSignal {
    float percent = 0;
};

} // namespace Kelvane::Scripts::BlueprintFlow::Signals
