#pragma once

namespace Signals {

// The player asked to undo the last walk.
struct UndoSignal {};

} // namespace Signals
