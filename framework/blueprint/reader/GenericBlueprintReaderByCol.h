#pragma once

#include "framework/blueprint/reader/IGenericBlueprintReader.h"

#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A parameter sheet: every row after the header is a name and a value; the value goes into the table
// object's own member of that exact name (members are described by the class's static Describe).
// Rows naming no member are ignored, a member no row names keeps its value, a name given twice keeps
// the later row's value. A rejected value ends the read (members set before keep their values) with a
// BlueprintCellException carrying the converter's message and where the cell is.
class GenericBlueprintReaderByCol : public IGenericBlueprintReader {
public:
    void DeserializeFromCsv(std::string_view rawCsv) override;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
