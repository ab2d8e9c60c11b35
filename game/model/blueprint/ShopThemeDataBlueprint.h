/*
 * Declares the theme table as an int-keyed specialisation of the generic row reader, which
 * supplies the Count and GetDataById that GameState uses for theme pools and gift prices.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/ShopThemeDataRecord.h"

namespace BlueprintLocal {

// The store's themes by id.
class ShopThemeDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int, ShopThemeDataRecord> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "ShopThemeData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // Has to stay the name under which ShopThemeDataRecord::Describe registers its id, and the ids
    // must run on from 1.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ItemID"};
};

} // namespace BlueprintLocal
