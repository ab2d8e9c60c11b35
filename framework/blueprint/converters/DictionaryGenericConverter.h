#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

class TypeConverterCache;

// Dictionaries (std::map, std::unordered_map): items split at `delimiterItem`, each item split at
// `delimiterPair`; the first part through K's converter, the second through V's, further parts
// ignored. An empty cell is an empty dictionary; an item without the pair delimiter is an index error
// and a repeated key an argument error. Writes "key:value" items joined with the item delimiter.
class DictionaryGenericConverter : public DefaultTypeConverter {
public:
    DictionaryGenericConverter(char delimiterItem, char delimiterPair, TypeConverterCache& cache)
        : delimiterItem(delimiterItem), delimiterPair(delimiterPair), cache(cache)
    {
    }

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;

    char DelimiterItem() const { return delimiterItem; }
    char DelimiterPair() const { return delimiterPair; }

private:
    char delimiterItem;
    char delimiterPair;
    TypeConverterCache& cache;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
