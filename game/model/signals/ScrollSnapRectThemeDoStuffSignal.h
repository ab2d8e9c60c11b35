#pragma once

namespace Signals {

// Turns the theme pages.
struct ScrollSnapRectThemeDoStuffSignal {
    // The previous page (true) or the next one.
    bool isClickLeftBtn = false;
};

} // namespace Signals
