#pragma once

#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/IGenericBlueprintReader.h"

#include <concepts>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// The family of every table class: the game registers each of its tables once at start-up, and the
// load flow walks them (their attributes, and a factory for each).
class BlueprintRegistry {
public:
    BlueprintRegistry() = delete;

    // Registers T (again is harmless) and returns its class entry.
    template <class T> static const BlueprintClass& Register()
    {
        static_assert(std::derived_from<T, IGenericBlueprintReader>,
                      "a table class implements IGenericBlueprintReader");
        const BlueprintClass& entry = BlueprintClass::Of<T>();
        Add(entry);
        return entry;
    }

    // Every registered table class, in registration order.
    static std::vector<const BlueprintClass*> Tables();

private:
    static void Add(const BlueprintClass& entry);
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
