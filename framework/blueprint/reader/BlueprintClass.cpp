/*
 * Maps a class's runtime type to its metadata entry, so that code holding just a dynamic type can
 * reach it. BlueprintClass::Of stores entries through Remember, and Find and Require look them up
 * under the same mutex.
 */
#include "framework/blueprint/reader/BlueprintClass.h"

#include "engine/core/Exceptions.h"

#include <mutex>
#include <unordered_map>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

namespace {
struct Known {
    std::mutex mutex;
    std::unordered_map<std::type_index, const BlueprintClass*> entries;
};

Known& Entries()
{
    // Built on the first call, so Of also works from static initialisers in other files.
    static Known known;
    return known;
}
} // namespace

void BlueprintClass::Remember(const BlueprintClass& entry)
{
    Known& known = Entries();
    std::lock_guard lock(known.mutex);
    // Only the address is kept, which holds because Of keeps its entry in a static; a type already
    // present keeps its first pointer.
    known.entries.emplace(entry.Type(), &entry);
}

const BlueprintClass* BlueprintClass::Find(std::type_index type)
{
    Known& known = Entries();
    std::lock_guard lock(known.mutex);
    auto it = known.entries.find(type);
    return it == known.entries.end() ? nullptr : it->second;
}

const BlueprintClass& BlueprintClass::Require(const std::type_info& type)
{
    if (const BlueprintClass* entry = Find(type)) {
        return *entry;
    }
    std::string name = TypeConversion::DottedTypeName(type);
    throw Engine::InvalidOperationException("The blueprint class " + name +
                                            " is not registered: call BlueprintRegistry::Register<" + name +
                                            ">() (or BlueprintClass::Of) before reading it");
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
