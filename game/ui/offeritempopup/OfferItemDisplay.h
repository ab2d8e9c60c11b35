#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Handle.h"
#include "framework/core/assets/IGameAssets.h"

#include <memory>
#include <string>

namespace UI::Popup {

class OfferItemPopupView;

// The item on the offer popups' shared view, by the item's type:
//   "Decoration"  decorObj shown, themeObj hidden; the sprite "target_<id>", then the sprite "DecorBG" are loaded;
//                 the background shows "DecorBG", targetSprite the item at its native size, three times over;
//   "Theme"       decorObj hidden, themeObj shown; the sprite "theme_UI_<id>", then the atlas "tilemap_<id>";
//                 the background shows that atlas's "BG", themeImg the item;
//   any other     nothing changes.
// Loads go through the asset cache with automatic release. A key the cache cannot load is logged once, naming it,
// and the display stays as it was. The display ends, unapplied, when `owner` ends (a newer display, or the
// presenter gone). Main thread only.
class OfferItemDisplay {
public:
    static constexpr const char* TargetPrefixID = "target_";
    static constexpr const char* ThemeUIPrefixID = "theme_UI_";
    static constexpr const char* TileMapPrefixID = "tilemap_";
    static constexpr const char* DecorBackgroundID = "DecorBG";
    static constexpr const char* ThemeBackgroundID = "BG";
    static constexpr float DecorScale = 3;

    static Engine::Task<void> Show(Engine::Handle<OfferItemPopupView> view,
                                   std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                                   std::string itemType, int itemId, Engine::LifetimeToken owner);
};

} // namespace UI::Popup
