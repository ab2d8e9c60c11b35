#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/core/localdata/LocalDataJson.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Kelvane::Scripts::LocalData {

// A persisted record: a default-constructible class that lists its JSON members and names itself:
//     static constexpr std::string_view ClassName = "UserLocalData";
template <class T>
concept LocalDataRecord = JsonRecord<T> && std::default_initializable<T> && requires
{
    {
        T::ClassName
        } -> std::convertible_to<std::string_view>;
};

// The store of persisted records. It keeps one live object per record class for the whole run, hands
// the same object to everyone who asks, and writes it as JSON text into the preference store under
// "LD-" + the class name. Records are read on first request and written by a forced Save or by
// StoreAllToLocal (on pause and quit); game code changes the live objects in place.
//
// A stored text that cannot be read as its record (or a value of another kind under its key) is logged,
// kept under a backup key (BackupKeyPrefix), and replaced by a new record with its defaults, so one damaged
// record neither stops the game at every launch nor loses what was stored. Log lines never carry a
// credential: the record of a forced save is logged with AccessToken, RefreshToken and JwtToken masked at
// any depth.
//
// Main thread only.
class HandleLocalDataServices {
public:
    using Inject = Engine::Inject<Engine::PreferenceStore>;

    static constexpr std::string_view LocalDataPrefix = "LD-";

    explicit HandleLocalDataServices(std::shared_ptr<Engine::PreferenceStore> preferenceStore);

    // The preference key of a record class: "LD-" + its class name.
    template <LocalDataRecord T> static std::string KeyOf()
    {
        return std::string(LocalDataPrefix) + std::string(T::ClassName);
    }

    // Keys under which damaged texts of `key` are kept start with this: key + ".corrupt-".
    static std::string BackupKeyPrefix(std::string_view key) { return std::string(key) + ".corrupt-"; }

    // T's live object: the one already held, else the stored record (or a new one with its defaults when
    // nothing, or the empty text, is stored). Another record class with the same class name holding the
    // key is an invalid-operation error.
    template <LocalDataRecord T> std::shared_ptr<T> Load()
    {
        const std::string key = KeyOf<T>();
        if (const Entry* entry = Find(key)) {
            return std::static_pointer_cast<T>(CheckedObject(*entry, typeid(T), T::ClassName));
        }
        auto record = std::make_shared<T>();
        const std::optional<Engine::PreferenceValue> stored = preferenceStore->GetValue(key);
        const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
        if (stored && text == nullptr) {
            // A number where the record's text belongs: as damaged as an unreadable text.
            KeepUnreadableValue(key, *stored, "it is stored as a number, not as the record's JSON text");
        } else if (text != nullptr && !text->empty()) {
            try {
                LocalDataJson::Populate(*text, *record);
            } catch (const LocalDataFormatException& e) {
                KeepUnreadableValue(key, *stored, e.what());
                record = std::make_shared<T>();
            }
        }
        Add(key, typeid(T), record, &SerializeAs<T>);
        return record;
    }

    // Makes `data` T's live object when T has none yet (a live object is never replaced). With `force`,
    // also writes `data` now: stores its JSON, logs "Save " + key + ": " + the JSON with credentials
    // masked, and flushes the preference store.
    template <LocalDataRecord T> void Save(const std::shared_ptr<T>& data, bool force = false)
    {
        if (!data) {
            throw Engine::ArgumentNullException("data");
        }
        const std::string key = KeyOf<T>();
        if (!Find(key)) {
            Add(key, typeid(T), data, &SerializeAs<T>);
        }
        if (force) {
            Json json = LocalDataJson::ToJson(*data);
            std::string text = LocalDataJson::Dump(json);
            LocalDataJson::MaskCredentials(json);
            WriteNow(key, text, LocalDataJson::Dump(json));
        }
    }

    // Writes every live object, in the order they became live, flushes the preference store and logs
    // "Save Data To File". A record that cannot be written is logged and skipped; the others are
    // written and flushed all the same.
    void StoreAllToLocal();

    // The number of live records (diagnostics and tests).
    size_t LiveRecordCount() const { return localDataCaches.size(); }

private:
    struct Entry {
        std::string key;
        std::type_index type;
        std::shared_ptr<void> object;
        std::string (*serialize)(const void*);
    };

    template <class T> static std::string SerializeAs(const void* object)
    {
        return LocalDataJson::Write(*static_cast<const T*>(object));
    }

    const Entry* Find(std::string_view key) const;
    static const std::shared_ptr<void>& CheckedObject(const Entry& entry, const std::type_info& wanted,
                                                      std::string_view className);
    void Add(std::string key, const std::type_info& type, std::shared_ptr<void> object,
             std::string (*serialize)(const void*));
    void WriteNow(const std::string& key, const std::string& text, const std::string& loggedText);
    // Logs why the value under `key` cannot be read and keeps it, as it is, under a new backup key.
    void KeepUnreadableValue(const std::string& key, const Engine::PreferenceValue& value, std::string_view reason);

    std::shared_ptr<Engine::PreferenceStore> preferenceStore;
    // Preference key -> live record, in insertion order (a handful of records: a list is the fastest table).
    std::vector<Entry> localDataCaches;
};

} // namespace Kelvane::Scripts::LocalData
