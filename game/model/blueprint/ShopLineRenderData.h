#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "framework/blueprint/types/RecordMembers.h"

#include <memory>

namespace BlueprintLocal {

// Holds the line-render table of the store, which nothing reads.
class ShopLineRenderData {
public:
    // Stands for a user-interface image, which no cell text can describe: it is always unset.
    struct ImageReference {};

    struct ShopLineRenderDataRecord {
        int ItemID = 0;
        // An empty cell leaves it unset.
        std::shared_ptr<ImageReference> Color;

        static void
        Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<ShopLineRenderDataRecord>& m)
        {
            m.Field("ItemID", &ShopLineRenderDataRecord::ItemID).Field("Color", &ShopLineRenderDataRecord::Color);
        }
    };

    class ShopLineRenderDataBlueprint
        : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<
              int, ShopLineRenderDataRecord> {
    public:
        static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
            "ShopLineRenderData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
        static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
    };
};

} // namespace BlueprintLocal
