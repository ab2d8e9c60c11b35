#pragma once

#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Where a table is meant to be used; the load flow skips tables of scope Server.
enum class BlueprintScope { Client = 0, Server = 1, Both = 2, CLI = 3 };

// Static metadata of a table class, declared in the class as
//     static constexpr BlueprintReaderAttribute BlueprintReader{"MiscParam", true, BlueprintScope::Both};
// and looked up by class (BlueprintClass); a derived class inherits its base's.
class BlueprintReaderAttribute {
public:
    constexpr BlueprintReaderAttribute(std::string_view dataPath, bool isLoadFromResource,
                                       BlueprintReader::BlueprintScope blueprintScope)
        : dataPath(dataPath), isLoadFromResource(isLoadFromResource), blueprintScope(blueprintScope)
    {
    }

    // The table's file name without folder and extension.
    constexpr std::string_view DataPath() const { return dataPath; }
    // Read the built-in resource instead of the zip entry.
    constexpr bool IsLoadFromResource() const { return isLoadFromResource; }
    constexpr BlueprintReader::BlueprintScope BlueprintScope() const { return blueprintScope; }

private:
    std::string_view dataPath;
    bool isLoadFromResource;
    BlueprintReader::BlueprintScope blueprintScope;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
