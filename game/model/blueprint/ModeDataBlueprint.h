/*
 * Binds ModeDataRecord to the generic row reader with an int key; the class adds no behaviour of
 * its own, just two compile-time constants that name the table and its key column.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/ModeDataRecord.h"

namespace BlueprintLocal {

// The play modes by id.
class ModeDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<int, ModeDataRecord> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "ModeData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // Spelled exactly as ModeDataRecord::Describe registers the column, so renaming it means
    // changing both.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ModeID"};
};

} // namespace BlueprintLocal
