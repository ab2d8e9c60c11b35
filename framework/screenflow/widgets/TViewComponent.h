#pragma once

#include "engine/scene/Component.h"
#include "framework/screenflow/view/IUIView.h"

namespace Kelvane::Scripts::Widgets {

// A plain view component for an item whose presenter needs nothing of its view but the object.
class TViewComponent : public Engine::Component, public MVP::IUIView {
public:
    TViewComponent() = default;
    TViewComponent(const TViewComponent& other) : Component(other) {}

    // Registers TViewComponent for templates.
    static void RegisterType();
};

} // namespace Kelvane::Scripts::Widgets
