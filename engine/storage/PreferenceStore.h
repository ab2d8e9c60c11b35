#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// One stored value: a key holds a string, an int or a float, and remembers which.
using PreferenceValue = std::variant<std::string, int, float>;

// The game's key-value preference store. Values are typed: reading a key with
// another type's getter gives the caller's default, as if the key were absent.
// Changes are visible at once through the getters; `Save()` makes them durable.
// Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    // The value of `key` with its own type, or nullopt when the key is absent.
    std::optional<PreferenceValue> GetValue(std::string_view key) const;
    // Stores `value` with its own type (a value read with GetValue goes back as it was).
    void SetValue(std::string_view key, PreferenceValue value) { Set(key, std::move(value)); }

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key, sorted (diagnostics and tests).
    std::vector<std::string> Keys() const;

    // Makes every change since the last save durable at once.
    virtual void Save() = 0;

    using ValueMap = std::map<std::string, PreferenceValue, std::less<>>;

protected:
    // The values as the game sees them, saved or not.
    const ValueMap& Values() const { return values; }
    ValueMap& MutableValues() { return values; }

    // Told of each change after it is applied to Values(); a store that saves
    // later remembers them here.
    virtual void OnSet(const std::string& key, const PreferenceValue& value) {}
    virtual void OnDelete(std::string_view key) {}
    virtual void OnDeleteAll() {}

private:
    void Set(std::string_view key, PreferenceValue value);

    ValueMap values;
};

} // namespace Engine
