/*
 * Keeps typed values in one ordered map and tells the subclass about changes through hooks. The
 * typed setters wrap their argument in a variant and go through Set, which updates the map and
 * then calls OnSet. Deletions likewise change the map before their hook runs, while the getters
 * only read it. Nothing here writes to storage; that is left to the subclass's Save().
 */
#include "engine/storage/PreferenceStore.h"

namespace Engine {

void PreferenceStore::Set(std::string_view key, PreferenceValue value)
{
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    // Passes the map's own key and value, because `value` has been moved from by now.
    OnSet(it->first, it->second);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, PreferenceValue(std::in_place_type<std::string>, value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values.find(key);
    if (it != values.end()) {
        // get_if gives null when the key holds another type, so a key set with SetInt reads here
        // as the default.
        if (const auto* text = std::get_if<std::string>(&it->second)) {
            return *text;
        }
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    Set(key, PreferenceValue(value));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    auto it = values.find(key);
    if (it != values.end()) {
        if (const auto* number = std::get_if<int>(&it->second)) {
            return *number;
        }
    }
    return defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    Set(key, PreferenceValue(value));
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values.find(key);
    if (it != values.end()) {
        if (const auto* number = std::get_if<float>(&it->second)) {
            return *number;
        }
    }
    return defaultValue;
}

std::optional<PreferenceValue> PreferenceStore::GetValue(std::string_view key) const
{
    auto it = values.find(key);
    if (it == values.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    auto it = values.find(key);
    if (it == values.end()) {
        // Deleting an absent key changes nothing, so the hook is not called.
        return;
    }
    values.erase(it);
    OnDelete(key);
}

void PreferenceStore::DeleteAll()
{
    values.clear();
    // Called even if the map was already empty, unlike the hook in DeleteKey.
    OnDeleteAll();
}

std::vector<std::string> PreferenceStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace Engine
