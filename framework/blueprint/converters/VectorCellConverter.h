#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

#include <cstddef>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Float vectors of N components: split at the delimiter, the first N parts read as 32-bit floats with
// the invariant number rules (no JSON fallback), further parts ignored. An empty cell is no value (the
// zero vector); too few parts is an index error, a part that is no number a format error. Writing uses
// the JSON fallback.
class VectorCellConverter : public DefaultTypeConverter {
public:
    VectorCellConverter(size_t components, char delimiter) : components(components), delimiter(delimiter) {}

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;

    size_t Components() const { return components; }
    char Delimiter() const { return delimiter; }

private:
    size_t components;
    char delimiter;
};

// The engine's two- and three-component vectors.
class Vector2CellConverter : public VectorCellConverter {
public:
    explicit Vector2CellConverter(char delimiter) : VectorCellConverter(2, delimiter) {}
};

class Vector3CellConverter : public VectorCellConverter {
public:
    explicit Vector3CellConverter(char delimiter) : VectorCellConverter(3, delimiter) {}
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
