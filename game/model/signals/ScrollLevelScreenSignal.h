#pragma once

namespace Signals {

// Glides the level list to a page.
struct ScrollLevelScreenSignal {
    int pageNum = 0;
};

} // namespace Signals
