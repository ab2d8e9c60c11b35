/*
 * Keys ThemeReferentData rows by text instead of a number: the reader's first template argument is
 * std::string because the key column, PlayerID, is a string in the record; the class itself holds
 * just the table's constants.
 */
#pragma once

#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/ThemeReferentData.h"

#include <string>

namespace BlueprintLocal {

// The target's look per character, by the level's Character.
class ThemeReferentDataBlueprint
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByRow<std::string,
                                                                                           ThemeReferentData> {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "ThemeReferentData", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // If the key moves to another column, the template's key type has to follow that column's
    // field type in the record.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"PlayerID"};
};

} // namespace BlueprintLocal
