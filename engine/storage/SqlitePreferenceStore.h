#pragma once

#include "engine/storage/PreferenceStore.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// The preference store on disk: one SQLite database file, mode 0600.
//
// Changes live in memory until Save(), which writes all of them in one SQLite
// transaction, so a process that dies at any moment leaves the file as of the
// last completed Save(). The destructor does not save: unsaved changes are lost,
// exactly as they would be if the process were killed.
//
// A file that is not a readable preference database (garbage, wrong schema,
// failed integrity check) is moved aside as "<file>.corrupt-<UTC time>" and a
// fresh store is started, with one error line in the log. A file that cannot be
// opened at all (no folder, locked by another process) leaves the store working
// in memory only for this run, also with one error line. Nothing throws.
class SqlitePreferenceStore : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void Save() override;

    const std::string& Path() const { return path; }
    // False when the file could not be used and values are kept in memory only.
    bool IsPersistent() const { return connection != nullptr; }
    bool HasUnsavedChanges() const { return clearAll || !pending.empty(); }
    // False after a Save() that could not write; its changes stay pending for the next one.
    bool LastSaveSucceeded() const { return lastSaveSucceeded; }

protected:
    void OnSet(const std::string& key, const PreferenceValue& value) override;
    void OnDelete(std::string_view key) override;
    void OnDeleteAll() override;

private:
    struct Connection;
    enum class OpenResult { Opened, Unreadable, Unavailable };

    OpenResult TryOpen(std::string& error);
    // Whether the open database is one this store can use; an SQLite result code (see the source).
    static int CheckContent(Connection& connection, std::string& error, long long& applicationId);
    void LoadValues();

    std::string path;
    std::unique_ptr<Connection> connection;
    // Changes since the last successful Save(): a value to write, or nullopt to delete.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending;
    bool clearAll = false;
    bool lastSaveSucceeded = true;
};

} // namespace Engine
