/*
 * Carries out the parts of the record store that need no record type: the header's templates
 * reduce a record class to a key, a type and a serializer, and the functions here work on those
 * entries. Load and Save go through Find before Add, so a key is held once. Values are first set
 * as pending changes in the preference store, then flushed by WriteNow or StoreAllToLocal.
 */
#include "framework/core/localdata/HandleLocalDataServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <ctime>

namespace Kelvane::Scripts::LocalData {

namespace {
// "20240521T083015Z": the UTC time of a backup, for its key.
std::string UtcStamp()
{
    std::time_t now = Engine::Time::WallClock::to_time_t(Engine::Time::UtcNow());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}
} // namespace

HandleLocalDataServices::HandleLocalDataServices(std::shared_ptr<Engine::PreferenceStore> preferenceStore)
    : preferenceStore(std::move(preferenceStore))
{
    // The parameter has the same name and was moved from above, so it is null by now; this-> tests
    // the member instead.
    if (!this->preferenceStore) {
        throw Engine::ArgumentNullException("preferenceStore");
    }
}

const HandleLocalDataServices::Entry* HandleLocalDataServices::Find(std::string_view key) const
{
    for (const Entry& entry : localDataCaches) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

const std::shared_ptr<void>& HandleLocalDataServices::CheckedObject(const Entry& entry, const std::type_info& wanted,
                                                                    std::string_view className)
{
    // The object is held as a void pointer and Load casts it without a check of its own, so this
    // comparison keeps a class with an equal ClassName from being read as the wrong type.
    if (entry.type != std::type_index(wanted)) {
        throw Engine::InvalidOperationException("Unable to cast the live record under \"" + entry.key +
                                                "\" to the record class " + std::string(className) +
                                                ": another record class with the same name holds that key");
    }
    return entry.object;
}

void HandleLocalDataServices::Add(std::string key, const std::type_info& type, std::shared_ptr<void> object,
                                  std::string (*serialize)(const void*))
{
    // push_back can move the entries, so a pointer obtained from Find must not be used after this
    // call.
    localDataCaches.push_back(Entry{std::move(key), std::type_index(type), std::move(object), serialize});
}

void HandleLocalDataServices::WriteNow(const std::string& key, const std::string& text, const std::string& loggedText)
{
    preferenceStore->SetString(key, text);
    Engine::Log::Message("Save " + key + ": " + loggedText);
    preferenceStore->Save();
}

void HandleLocalDataServices::StoreAllToLocal()
{
    for (const Entry& entry : localDataCaches) {
        try {
            preferenceStore->SetString(entry.key, entry.serialize(entry.object.get()));
        } catch (const std::exception& e) {
            Engine::Log::Error("Could not write the record \"" + entry.key + "\" (" + Engine::DescribeException(e) +
                               "); the other records are written");
        }
    }
    preferenceStore->Save();
    Engine::Log::Message("Save Data To File");
}

void HandleLocalDataServices::KeepUnreadableValue(const std::string& key, const Engine::PreferenceValue& value,
                                                  std::string_view reason)
{
    const std::string prefix = BackupKeyPrefix(key);
    std::string backupKey = prefix + UtcStamp();
    // Damaged values of one key within the same second stay apart: the first backup ends in Z, the
    // next in Z-2, then Z-3. The name is tested before use, so no earlier backup is overwritten.
    for (int n = 2; preferenceStore->HasKey(backupKey); ++n) {
        backupKey = prefix + UtcStamp() + "-" + std::to_string(n);
    }
    // Kept in the store's pending changes: the next flush writes the backup together with the new record,
    // and until then the damaged value is still under its own key.
    preferenceStore->SetValue(backupKey, value);
    Engine::Log::Error("The stored record \"" + key + "\" could not be read: " + std::string(reason) +
                       ". It starts again from its defaults; the stored value is kept under \"" + backupKey + "\"");
}

} // namespace Kelvane::Scripts::LocalData
