#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

// A dictionary that a template or scene file can store: the file holds two parallel lists, `keyData`
// and `valueData`, which stand in for the entries. Call OnBeforeSerialize before writing the lists and
// OnAfterDeserialize after reading them. Enumeration order is key order.
template <class TKey, class TValue> class SerializableDictionaryMap : public std::map<TKey, TValue> {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    // Refills both lists from the entries, in enumeration order.
    void OnBeforeSerialize()
    {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Replaces the entries by keyData[i] -> valueData[i] for every index below both lengths; a repeated
    // key keeps its last value and the surplus of the longer list is ignored.
    void OnAfterDeserialize()
    {
        this->clear();
        std::size_t count = std::min(keyData.size(), valueData.size());
        for (std::size_t i = 0; i < count; ++i) {
            this->insert_or_assign(keyData[i], valueData[i]);
        }
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
