/*
 * Keeps the ordered list of registered table classes behind a mutex: Register appends through Add,
 * and Tables hands out a snapshot.
 */
#include "framework/blueprint/reader/BlueprintRegistry.h"

#include <algorithm>
#include <mutex>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

namespace {
struct Registered {
    std::mutex mutex;
    std::vector<const BlueprintClass*> tables;
};

Registered& Tables()
{
    static Registered registered;
    return registered;
}
} // namespace

void BlueprintRegistry::Add(const BlueprintClass& entry)
{
    Registered& registered = BlueprintReader::Tables();
    std::lock_guard lock(registered.mutex);
    // Comparing addresses is enough, since Of returns the same static entry for a class on each
    // call; a repeat keeps its first position.
    if (std::find(registered.tables.begin(), registered.tables.end(), &entry) == registered.tables.end()) {
        registered.tables.push_back(&entry);
    }
}

std::vector<const BlueprintClass*> BlueprintRegistry::Tables()
{
    Registered& registered = BlueprintReader::Tables();
    std::lock_guard lock(registered.mutex);
    // Copied under the lock, so callers can iterate while others register.
    return registered.tables;
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
