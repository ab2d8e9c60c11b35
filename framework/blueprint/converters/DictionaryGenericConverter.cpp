/*
 * Converts between a cell and a dictionary whose concrete type is known only through the member
 * type's Ops. Reading splits the cell into items and each item into parts, then passes the parts
 * to the key and value converters taken from the cache. Writing walks the entries and uses the
 * same two converters the other way.
 */
#include "framework/blueprint/converters/DictionaryGenericConverter.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/converters/CellText.h"
#include "framework/blueprint/converters/IndexOutOfRangeException.h"
#include "framework/blueprint/converters/TypeConverterCache.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::any DictionaryGenericConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    std::any dictionary = memberType.Ops().newDictionary();
    // Only a zero-length cell stops here; one holding just spaces goes on to be split.
    if (text.empty()) {
        return dictionary;
    }
    const Type& keyType = *memberType.KeyType();
    const Type& valueType = *memberType.ValueType();
    // Both converters are looked up once, before the loop, and serve every item.
    auto keyConverter = cache.GetConverter(&keyType);
    auto valueConverter = cache.GetConverter(&valueType);
    for (auto item : SplitCell(text, delimiterItem)) {
        auto parts = SplitCell(item, delimiterPair);
        // Guards the read of parts[1] below.
        if (parts.size() < 2) {
            throw IndexOutOfRangeException("The dictionary item '" + std::string(item) + "' has no '" +
                                           std::string(1, delimiterPair) + "' between its key and its value.");
        }
        std::any key = keyConverter->ConvertFromString(parts[0], keyType);
        std::any value = valueConverter->ConvertFromString(parts[1], valueType);
        // A false result means the key is already present, and the whole cell is then refused.
        if (!memberType.Ops().dictionaryAdd(dictionary, std::move(key), std::move(value))) {
            throw Engine::ArgumentException("The key '" + std::string(parts[0]) +
                                            "' appears twice in the dictionary cell; each key may appear once.");
        }
    }
    return dictionary;
}

std::string DictionaryGenericConverter::ConvertToString(const std::any& value, const Type& memberType) const
{
    // An empty dictionary also gives the empty text, as the loop below then adds nothing.
    if (!value.has_value()) {
        return {};
    }
    const Type& keyType = *memberType.KeyType();
    const Type& valueType = *memberType.ValueType();
    auto keyConverter = cache.GetConverter(&keyType);
    auto valueConverter = cache.GetConverter(&valueType);
    std::string text;
    bool first = true;
    // The delimiter goes before each item but the first, so none trails the last.
    for (const auto& [k, v] : memberType.Ops().dictionaryEntries(value)) {
        if (!first) {
            text.push_back(delimiterItem);
        }
        first = false;
        text += keyConverter->ConvertToString(k, keyType);
        text.push_back(delimiterPair);
        text += valueConverter->ConvertToString(v, valueType);
    }
    return text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
