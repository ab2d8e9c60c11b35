/*
 * Declares the decoration table that GameState walks when it fills the store pools and prices
 * gifts; lookups and counting come from the generic reader, keyed by int.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/ShopDecorationDataRecord.h"

namespace BlueprintLocal {

// The store's decorations by id.
class ShopDecorationDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int,
                                                                                           ShopDecorationDataRecord> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "ShopDecorationData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // The key column is the record's ItemID. GameState counts from 1 to Count() and looks up each
    // number, so a gap in this column makes a lookup fail.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};

} // namespace BlueprintLocal
