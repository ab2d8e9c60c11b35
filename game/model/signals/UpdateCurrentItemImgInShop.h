#pragma once

namespace Signals {

// An owned store item was clicked.
struct UpdateCurrentItemImgInShop {
    int itemID = 0;
    // A decoration (true) or a theme.
    bool isDecoration = false;
};

} // namespace Signals
