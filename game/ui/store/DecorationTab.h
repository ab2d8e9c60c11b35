#pragma once

#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/theme/AtlasManager.h"
#include "game/ui/store/DecorationContainer.h"
#include "game/ui/store/DecorationData.h"
#include "game/ui/store/DecorationItem.h"

#include <memory>
#include <vector>

namespace UI::Screen {

class DecorationItemPresenter;
class DecorationContainerPresenter;

// What the store's decoration tab is made of: its table, its templates, its atlas, its advert pool and the
// player's lists and equipped id. The theme tab (ThemeTab) has the same shape.
struct DecorationTab {
    using Record = BlueprintLocal::ShopDecorationDataRecord;
    using Table = BlueprintLocal::ShopDecorationDataBlueprint;
    using Data = DecorationData;
    using ItemView = DecorationItem;
    using ContainerView = DecorationContainer;
    using ItemPresenter = DecorationItemPresenter;
    using ContainerPresenter = DecorationContainerPresenter;

    // UpdateCurrentItemImgInShop.isDecoration and ChangeCurrentItemSignal.isDecorationTab of this tab.
    static constexpr bool IsDecoration = true;
    static constexpr float ItemImageScale = 0.9f;

    static const Record& RecordOf(const Data& data) { return data.shopDecorationDataRecord; }
    static Data Make(const Record& record, bool isSelected, bool isUnlocked, bool isOwn)
    {
        return Data{record, isSelected, isUnlocked, isOwn};
    }
    static const std::shared_ptr<Engine::SpriteAtlas>& Atlas(const GamePlay::Theme::AtlasManager& atlases)
    {
        return atlases.DecorAtlas;
    }
    static const std::vector<int>& AdvertPool(const GameData::GameState& state) { return state.decorationGetByAds; }
    static std::vector<int>& UnlockedList(GameData::UserLocalData& player) { return player.UnlockedDecorationIDList; }
    static std::vector<int>& LockedList(GameData::UserLocalData& player) { return player.LockedDecorationIDList; }
    static std::vector<int>& OwnedList(GameData::UserLocalData& player) { return player.OwnedDecorationIDList; }
    static int& Equipped(GameData::UserLocalData& player) { return player.CurrentDecorationID; }
};

} // namespace UI::Screen
