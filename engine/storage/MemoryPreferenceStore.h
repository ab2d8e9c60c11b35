#pragma once

#include "engine/storage/PreferenceStore.h"

namespace Engine {

// A preference store that lives in memory only, for tests. It keeps a copy of
// what the last Save() made "durable" and counts the saves, so a test can see
// when the code under test flushes and what a restart would find.
class MemoryPreferenceStore : public PreferenceStore {
public:
    void Save() override;

    int SaveCount() const { return saveCount; }
    // True when a change was made after the last Save().
    bool HasUnsavedChanges() const { return unsaved; }
    // The values as of the last Save().
    const ValueMap& SavedValues() const { return saved; }
    // Drops every change since the last Save(), as a process killed now would.
    void DiscardUnsaved();

protected:
    void OnSet(const std::string& key, const PreferenceValue& value) override { unsaved = true; }
    void OnDelete(std::string_view key) override { unsaved = true; }
    void OnDeleteAll() override { unsaved = true; }

private:
    ValueMap saved;
    int saveCount = 0;
    bool unsaved = false;
};

} // namespace Engine
