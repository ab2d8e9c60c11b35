/*
 * Builds the exceptions for failed conversions with their full message and returns them by value;
 * throwing is left to the caller.
 */
#include "framework/blueprint/converters/TypeConverterException.h"

#include "framework/blueprint/types/Type.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

TypeConverterException TypeConverterException::ConversionFailed(std::string_view text, const Type& memberType)
{
    // For the text "abc" the second line reads "Text: 'abc'", indented by four spaces; the member
    // type follows on a third line that ends in a newline.
    std::string message = "The conversion cannot be performed.\n    Text: '";
    message.append(text);
    message += "'\n    MemberType: " + memberType.FullName() + "\n";
    return TypeConverterException(message);
}

TypeConverterException TypeConverterException::SequenceNotSupported()
{
    return TypeConverterException(
        "Converting IEnumerable types is not supported for a single field. If you want to do this, create your "
        "own ITypeConverter and register it in the TypeConverterFactory by calling AddConverter.");
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
