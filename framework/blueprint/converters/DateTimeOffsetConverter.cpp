/*
 * Reads a cell as a DateTimeOffset and throws on a text that does not parse, without trying the
 * JSON fallback.
 */
#include "framework/blueprint/converters/DateTimeOffsetConverter.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/types/DateTimeOffset.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any DateTimeOffsetConverter::ConvertFromString(std::string_view text, const Type&) const
{
    if (auto value = DateTimeOffset::Parse(text)) {
        return std::any(*value);
    }
    // An empty cell ends here too, because the member type's CanBeAbsent is not asked.
    throw Engine::FormatException("The text '" + std::string(text) +
                                  "' is not a date and time: expected MM/dd/yyyy or yyyy-MM-dd, optionally with "
                                  "HH:mm[:ss[.fffffff]] and an offset such as +02:00 or Z.");
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
