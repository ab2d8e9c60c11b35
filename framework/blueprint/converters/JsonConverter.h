#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"
#include "framework/blueprint/converters/TypeConverterException.h"
#include "framework/blueprint/types/TypeOf.h"

#include <nlohmann/json.hpp>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A converter that reads the cell as JSON of T and writes T as JSON, whatever the member type's own
// converter would be. It can be registered for a type; nothing registers it by default.
template <class T> class JsonConverter : public DefaultTypeConverter {
public:
    std::any ConvertFromString(std::string_view text, const Type&) const override
    {
        const Type& type = TypeOf<T>();
        try {
            return std::any(JsonRead<T>(nlohmann::json::parse(text)));
        } catch (const std::exception&) {
            throw TypeConverterException::ConversionFailed(text, type);
        }
    }

    std::string ConvertToString(const std::any& value, const Type&) const override
    {
        if (!value.has_value()) {
            return {};
        }
        return JsonWrite<T>(std::any_cast<const T&>(value)).dump();
    }
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
