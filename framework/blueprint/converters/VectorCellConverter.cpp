/*
 * Reads a delimited cell into a small float buffer, from which the member type's operations build
 * the vector. The number of components is set at construction, so one implementation serves the
 * two- and three-component classes.
 */
#include "framework/blueprint/converters/VectorCellConverter.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/converters/CellText.h"
#include "framework/blueprint/converters/IndexOutOfRangeException.h"
#include "framework/blueprint/converters/InvariantNumber.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any VectorCellConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    if (text.empty()) {
        return {};
    }
    auto parts = SplitCell(text, delimiter);
    // With three components and ',', "1,2" throws and reports 2 parts against 3, while "1,2,3,4"
    // passes and its last part is not read.
    if (parts.size() < components) {
        throw IndexOutOfRangeException("The cell '" + std::string(text) + "' has " + std::to_string(parts.size()) +
                                       " numbers separated by '" + std::string(1, delimiter) + "'; a " +
                                       memberType.FullName() + " takes " + std::to_string(components) + ".");
    }
    // Four slots bound the loop below whatever the component count, and slots not filled stay
    // zero.
    float values[4] = {};
    for (size_t i = 0; i < components && i < 4; ++i) {
        if (!InvariantNumber::ParseSingle(parts[i], values[i])) {
            throw Engine::FormatException("The part '" + std::string(parts[i]) + "' of the cell '" + std::string(text) +
                                          "' is not a number.");
        }
    }
    return memberType.Ops().makeVector(values);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
