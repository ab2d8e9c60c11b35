#pragma once

#include <functional>

namespace UI::PopUp {

// What the check-connection popup needs from its opener: the routine that waits for the network and carries on
// with what the opener was doing. Null makes reload a close button.
struct CheckConnectModel {
    std::function<void()> reloadAction;
};

} // namespace UI::PopUp
