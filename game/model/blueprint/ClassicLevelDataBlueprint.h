#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/LevelDataRecord.h"

namespace BlueprintLocal {

// The classic levels by id; ids run from 1 up to the record count without gaps.
class ClassicLevelDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int, LevelDataRecord> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "ClassicLevelData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"LevelID"};
};

} // namespace BlueprintLocal
