#pragma once

#include "framework/blueprint/types/RecordMembers.h"
#include <string>

namespace BlueprintLocal {

// One theme of the store (the tile set of the levels).
struct ShopThemeDataRecord {
    // 1 up to the record count, without gaps.
    int ItemID = 0;
    std::string ItemName;
    // Coins; truncated to an integer when paid.
    float Price = 0;
    // "Gift", "Ads" or "Daily" (spaces ignored): the store pool the item joins while locked.
    std::string Unlock;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<ShopThemeDataRecord>& m)
    {
        m.Field("ItemID", &ShopThemeDataRecord::ItemID)
            .Field("ItemName", &ShopThemeDataRecord::ItemName)
            .Field("Price", &ShopThemeDataRecord::Price)
            .Field("Unlock", &ShopThemeDataRecord::Unlock);
    }
};

} // namespace BlueprintLocal
