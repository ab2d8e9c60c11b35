/*
 * Makes PencilColorData rows available through the generic row reader under an int key; the table
 * name and key column are compile-time constants and everything else is inherited.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/PencilColorData.h"

namespace BlueprintLocal {

// The line colour of every decoration, by decoration id.
class PencilColorDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int, PencilColorData> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "PencilColorData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // Matches the name PencilColorData::Describe gives its int field, "ItemId" with a small d,
    // unlike the "ItemID" of the store tables.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ItemId"};
};

} // namespace BlueprintLocal
