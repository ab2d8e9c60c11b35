#pragma once

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by the scene director at the start of every scene switch (the screen manager forgets the old scene's
// presenters). No payload.
struct StartLoadingNewSceneSignal {};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
