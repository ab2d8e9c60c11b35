#pragma once

namespace Kelvane::Scripts::MVP {

// Marks the view components that presenters drive (screens, popups and list items).
class IUIView {
public:
    virtual ~IUIView() = default;
};

} // namespace Kelvane::Scripts::MVP
