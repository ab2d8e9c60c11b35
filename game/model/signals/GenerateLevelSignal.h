#pragma once

namespace Signals {

// A level has been built.
struct GenerateLevelSignal {};

} // namespace Signals
