#pragma once

#include "game/ui/store/StoreItemView.h"

namespace UI::Screen {

// A theme of the store (the template "ThemeItem").
class ThemeItem : public StoreItemView {
public:
    ThemeItem() = default;
    ThemeItem(const ThemeItem& other) : StoreItemView(other) {}
    static void RegisterType()
    {
        Engine::ComponentType<ThemeItem> type("ThemeItem");
        RegisterItemFields(type);
    }
};

} // namespace UI::Screen
