#pragma once

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by the popup blur background once its frozen capture covers the screen behind the popup.
struct PopupBlurBgShowedSignal {};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
