#pragma once

#include <string_view>
#include <vector>

namespace GameData {

// The rate popup's record, stored under "LD-ReviewAppLocalData".
struct ReviewAppLocalData {
    static constexpr std::string_view ClassName = "ReviewAppLocalData";

    // The player has rated the game.
    bool IsReview = false;
    // Rate popups shown so far.
    int TimeShowReview = 0;
    // Levels on which the rate popup was shown.
    std::vector<int> LevelShowedRatePopup;

    bool operator==(const ReviewAppLocalData&) const = default;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("IsReview", &ReviewAppLocalData::IsReview)
            .Member("TimeShowReview", &ReviewAppLocalData::TimeShowReview)
            .Member("LevelShowedRatePopup", &ReviewAppLocalData::LevelShowedRatePopup);
    }
};

} // namespace GameData
