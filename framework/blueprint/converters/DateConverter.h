#pragma once

#include "framework/blueprint/converters/ITypeConverter.h"

#include <string>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Date-times in the round-trip form "o": "yyyy-MM-ddTHH:mm:ss.fffffff" then nothing, 'Z' or an
// offset (converted to universal time). A text that does not parse, or a moment before
// 1753-01-01 00:00:00 or after 9999-12-31 23:59:59, gives no value.
class DateConverter : public ITypeConverter {
public:
    explicit DateConverter(std::string dateFormat) : dateFormat(std::move(dateFormat)) {}

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    // The value in the same form; the empty text for no value.
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;

    const std::string& DateFormat() const { return dateFormat; }

private:
    std::string dateFormat;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
