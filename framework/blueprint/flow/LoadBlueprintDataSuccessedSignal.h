#pragma once

namespace Kelvane::Scripts::BlueprintFlow::Signals {

// The table load has ended: every table read has finished, successfully or not. Fired once per load.
struct LoadBlueprintDataSuccessedSignal {};

} // namespace Kelvane::Scripts::BlueprintFlow::Signals
