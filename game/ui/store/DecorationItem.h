#pragma once

#include "game/ui/store/StoreItemView.h"

namespace UI::Screen {

// A decoration of the store (the template "DecorationItem").
class DecorationItem : public StoreItemView {
public:
    DecorationItem() = default;
    DecorationItem(const DecorationItem& other) : StoreItemView(other) {}
    static void RegisterType()
    {
        Engine::ComponentType<DecorationItem> type("DecorationItem");
        RegisterItemFields(type);
    }
};

} // namespace UI::Screen
