#pragma once

#include "framework/blueprint/types/RecordMembers.h"
#include <string>

namespace BlueprintLocal {

// One decoration of the store (a pencil skin and its line colour).
struct ShopDecorationDataRecord {
    // 1 up to the record count, without gaps.
    int ItemID = 0;
    std::string ItemName;
    // Coins; truncated to an integer when paid.
    float Price = 0;
    // "Gift", "Ads" or "Daily" (spaces ignored): the store pool the item joins while locked.
    std::string Unlock;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<ShopDecorationDataRecord>& m)
    {
        m.Field("ItemID", &ShopDecorationDataRecord::ItemID)
            .Field("ItemName", &ShopDecorationDataRecord::ItemName)
            .Field("Price", &ShopDecorationDataRecord::Price)
            .Field("Unlock", &ShopDecorationDataRecord::Unlock);
    }
};

} // namespace BlueprintLocal
