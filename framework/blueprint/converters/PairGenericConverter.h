#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class TypeConverterCache;

// Two-element tuples (std::pair<A, B>, std::tuple<A, B>): split at the delimiter, part one through A's
// converter and part two through B's, further parts ignored. An empty cell is no value; fewer than two
// parts is an index error. Writing uses the JSON fallback.
class PairGenericConverter : public DefaultTypeConverter {
public:
    PairGenericConverter(char delimiterPair, TypeConverterCache& cache) : delimiterPair(delimiterPair), cache(cache) {}

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;

    char DelimiterPair() const { return delimiterPair; }

protected:
    // The first `count` parts of the cell, each through its type's converter.
    std::any ReadParts(std::string_view text, const Type& memberType, size_t count) const;
    // The parts written through their converters and joined with the delimiter.
    std::string WriteParts(const std::any& value, const Type& memberType) const;

private:
    char delimiterPair;
    TypeConverterCache& cache;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
