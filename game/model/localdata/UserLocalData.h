#pragma once

#include "game/model/localdata/ClassicModeLocalData.h"
#include "game/model/localdata/GameMode.h"
#include "game/model/localdata/UserSettingData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GameData {

// The player's record, stored under "LD-UserLocalData"; the values below are those of a record that was
// never stored. Id lists keep their order and may hold an id twice; their users only test membership or
// append.
struct UserLocalData {
    static constexpr std::string_view ClassName = "UserLocalData";

    // No adverts at all; nothing in the game sets it.
    bool IsNoAds = false;
    ClassicModeLocalData ClassicModeData;
    UserSettingData SettingData;
    // Read and written only by the mode chooser, which the game never shows.
    GameData::GameMode CurrentMode = GameData::GameMode::Classic;
    // The coin balance; changed only through the shop helper.
    int CoinArchived = 0;
    // Decorations unlocked (by a gift claim or a rewarded advert): the store sells these for coins.
    std::vector<int> UnlockedDecorationIDList{1};
    // Decorations handed out by gift levels: the store lets them be unlocked by a rewarded advert.
    std::vector<int> LockedDecorationIDList{1};
    // The equipped decoration (pencil skin and line colour).
    int CurrentDecorationID = 1;
    std::vector<int> UnlockedThemeIDList{1};
    std::vector<int> LockedThemeIDList{1};
    int CurrentThemeID = 1;
    // Items bought; id 1 of each is owned from the start.
    std::vector<int> OwnedDecorationIDList{1};
    std::vector<int> OwnedThemeIDList{1};
    // Nothing reads or writes it.
    std::optional<std::string> lastTimeGetDailyReward;

    bool operator==(const UserLocalData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("IsNoAds", &UserLocalData::IsNoAds)
            .Member("ClassicModeData", &UserLocalData::ClassicModeData)
            .Member("SettingData", &UserLocalData::SettingData)
            .Member("CurrentMode", &UserLocalData::CurrentMode)
            .Member("CoinArchived", &UserLocalData::CoinArchived)
            .Member("UnlockedDecorationIDList", &UserLocalData::UnlockedDecorationIDList)
            .Member("LockedDecorationIDList", &UserLocalData::LockedDecorationIDList)
            .Member("CurrentDecorationID", &UserLocalData::CurrentDecorationID)
            .Member("UnlockedThemeIDList", &UserLocalData::UnlockedThemeIDList)
            .Member("LockedThemeIDList", &UserLocalData::LockedThemeIDList)
            .Member("CurrentThemeID", &UserLocalData::CurrentThemeID)
            .Member("OwnedDecorationIDList", &UserLocalData::OwnedDecorationIDList)
            .Member("OwnedThemeIDList", &UserLocalData::OwnedThemeIDList)
            .Member("lastTimeGetDailyReward", &UserLocalData::lastTimeGetDailyReward);
    }
};

} // namespace GameData
