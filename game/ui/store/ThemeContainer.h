/*
 * Lets a template create the theme page by name and copy it, and lets presenters treat it as a
 * view; it adds no fields.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/screenflow/view/IUIView.h"

namespace UI::Screen {

// A page of themes (the template "ThemeContainer").
class ThemeContainer : public Engine::Component, public Kelvane::Scripts::MVP::IUIView {
public:
    ThemeContainer() = default;
    // The view base is default-constructed in the copy.
    ThemeContainer(const ThemeContainer& other) : Component(other) {}
    static void RegisterType() { Engine::ComponentType<ThemeContainer> type("ThemeContainer"); }
};

} // namespace UI::Screen
