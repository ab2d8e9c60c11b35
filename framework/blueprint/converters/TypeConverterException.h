#pragma once

#include "engine/core/Exceptions.h"

#include <string>
#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class Type;

// A cell text that a converter cannot turn into a value of the member's type.
class TypeConverterException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "TypeConverterException"; }

    // "The conversion cannot be performed." and, on their own lines, the text and the member type.
    static TypeConverterException ConversionFailed(std::string_view text, const Type& memberType);
    // The refusal of a sequence type that has no cell form.
    static TypeConverterException SequenceNotSupported();
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
