#pragma once

namespace Signals {

// The boy reached the tutorial checkpoint.
struct ShowNextTutorialSignal {};

} // namespace Signals
