#pragma once

#include <cstdint>

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// Where a presenter is in its open, close, hide and destroy machine. A new presenter is Closed.
enum class ScreenStatus : int32_t { Opened = 0, Closed = 1, Hide = 2, Destroyed = 3 };

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
