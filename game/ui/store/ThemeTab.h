#pragma once

#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/theme/AtlasManager.h"
#include "game/ui/store/ThemeContainer.h"
#include "game/ui/store/ThemeData.h"
#include "game/ui/store/ThemeItem.h"

#include <memory>
#include <vector>

namespace UI::Screen {

class ThemeItemPresenter;
class ThemeContainerPresenter;

// What the store's theme tab is made of (DecorationTab's shape): the theme table and templates, the theme UI
// atlas, the theme advert pool and the player's theme lists and equipped theme.
struct ThemeTab {
    using Record = BlueprintLocal::ShopThemeDataRecord;
    using Table = BlueprintLocal::ShopThemeDataBlueprint;
    using Data = ThemeData;
    using ItemView = ThemeItem;
    using ContainerView = ThemeContainer;
    using ItemPresenter = ThemeItemPresenter;
    using ContainerPresenter = ThemeContainerPresenter;

    // UpdateCurrentItemImgInShop.isDecoration and ChangeCurrentItemSignal.isDecorationTab of this tab.
    static constexpr bool IsDecoration = false;
    static constexpr float ItemImageScale = 0.8f;

    static const Record& RecordOf(const Data& data) { return data.shopThemeDataRecord; }
    static Data Make(const Record& record, bool isSelected, bool isUnlocked, bool isOwn)
    {
        return Data{record, isSelected, isUnlocked, isOwn};
    }
    static const std::shared_ptr<Engine::SpriteAtlas>& Atlas(const GamePlay::Theme::AtlasManager& atlases)
    {
        return atlases.ThemeUIAtlas;
    }
    static const std::vector<int>& AdvertPool(const GameData::GameState& state) { return state.themeGetByAds; }
    static std::vector<int>& UnlockedList(GameData::UserLocalData& player) { return player.UnlockedThemeIDList; }
    static std::vector<int>& LockedList(GameData::UserLocalData& player) { return player.LockedThemeIDList; }
    static std::vector<int>& OwnedList(GameData::UserLocalData& player) { return player.OwnedThemeIDList; }
    static int& Equipped(GameData::UserLocalData& player) { return player.CurrentThemeID; }
};

} // namespace UI::Screen
