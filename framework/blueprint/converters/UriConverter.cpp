/*
 * Sorts a cell by its form before building anything, so a text that is not absolute goes to the
 * base class and does not reach the Uri constructor.
 */
#include "framework/blueprint/converters/UriConverter.h"

#include "framework/blueprint/types/Uri.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any UriConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    if (text.empty()) {
        return {};
    }
    if (Uri::IsAbsolute(text)) {
        return std::any(Uri(std::string(text)));
    }
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
