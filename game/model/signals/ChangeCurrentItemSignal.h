#pragma once

namespace Signals {

// The selected store item or tab changed.
struct ChangeCurrentItemSignal {
    int selectedItemID = 0;
    bool isDecorationTab = false;
};

} // namespace Signals
