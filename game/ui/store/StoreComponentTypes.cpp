/*
 * Registers the store's seven component types in one call, each through its own static
 * RegisterType, so a new store component needs a line here to be registered along with the others.
 */
#include "game/ui/store/StoreComponentTypes.h"

#include "game/ui/store/DecorationContainer.h"
#include "game/ui/store/DecorationItem.h"
#include "game/ui/store/ScrollSnapRectDecoration.h"
#include "game/ui/store/ScrollSnapRectTheme.h"
#include "game/ui/store/StoreScreenView.h"
#include "game/ui/store/ThemeContainer.h"
#include "game/ui/store/ThemeItem.h"

namespace UI::Screen {

void RegisterStoreComponentTypes()
{
    StoreScreenView::RegisterType();
    DecorationContainer::RegisterType();
    ThemeContainer::RegisterType();
    DecorationItem::RegisterType();
    ThemeItem::RegisterType();
    ScrollSnapRectDecoration::RegisterType();
    ScrollSnapRectTheme::RegisterType();
}

} // namespace UI::Screen
