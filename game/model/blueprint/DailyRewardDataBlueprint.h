/*
 * Declares the daily reward table, which reads DailyRewardData records by row under an int key and
 * describes its source through two compile-time attributes.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/DailyRewardData.h"

namespace BlueprintLocal {

// The daily rewards by id.
class DailyRewardDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int, DailyRewardData> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "DailyRewardData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // Must match the key column's name, which DailyRewardData::Describe also maps to the record's
    // ID; the level tables use "LevelID" instead.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ID"};
};

} // namespace BlueprintLocal
