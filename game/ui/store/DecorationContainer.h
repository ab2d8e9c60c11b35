#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/screenflow/view/IUIView.h"

namespace UI::Screen {

// A page of decorations (the template "DecorationContainer"): its object holds the page's items.
class DecorationContainer : public Engine::Component, public Kelvane::Scripts::MVP::IUIView {
public:
    DecorationContainer() = default;
    DecorationContainer(const DecorationContainer& other) : Component(other) {}
    static void RegisterType() { Engine::ComponentType<DecorationContainer> type("DecorationContainer"); }
};

} // namespace UI::Screen
