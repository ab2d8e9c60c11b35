#pragma once

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Declared with the screen-flow signals; nothing fires it.
struct FinishLoadingNewSceneSignal {};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
