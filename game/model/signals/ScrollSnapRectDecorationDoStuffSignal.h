#pragma once

namespace Signals {

// Turns the decoration pages.
struct ScrollSnapRectDecorationDoStuffSignal {
    // The previous page (true) or the next one.
    bool isClickLeftBtn = false;
};

} // namespace Signals
