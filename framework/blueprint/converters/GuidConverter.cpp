/*
 * Reads a cell as a Guid and throws on a text that does not parse, without trying the JSON
 * fallback.
 */
#include "framework/blueprint/converters/GuidConverter.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/types/Guid.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any GuidConverter::ConvertFromString(std::string_view text, const Type&) const
{
    if (auto guid = Guid::Parse(text)) {
        return std::any(*guid);
    }
    // An empty cell is an error even for a type that can be absent.
    throw Engine::FormatException("The text '" + std::string(text) +
                                  "' is not a GUID: expected 32 hexadecimal digits, plain or as "
                                  "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx, optionally in braces or parentheses.");
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
