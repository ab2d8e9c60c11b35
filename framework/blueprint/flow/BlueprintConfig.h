#pragma once

#include <string>

namespace Kelvane::Scripts::BlueprintFlow {

// Where the table archive lives on the device: "Blueprints_v<version>.zip" in the persistent-data folder.
// The version and the folder are taken when the instance is made (on the main thread).
class BlueprintConfig {
public:
    static constexpr const char* ResourceBlueprintPath = "BlueprintData/";
    static constexpr const char* BlueprintFileType = ".csv";

    BlueprintConfig();
    virtual ~BlueprintConfig() = default;

    std::string CurrentBlueprintVersion;
    std::string persistentDataPath;
    std::string BlueprintZipFilename = "Blueprints_v{0}.zip";

    // persistentDataPath, "/" and BlueprintZipFilename, "{0}" still in it.
    std::string BlueprintZipFilepathFormat() const { return persistentDataPath + "/" + BlueprintZipFilename; }
    // BlueprintZipFilepathFormat with "{0}" replaced by CurrentBlueprintVersion.
    virtual std::string BlueprintZipFilepath() const;
};

// The archive is always "Blueprints_v1.0.zip" in the persistent-data folder, whatever the version.
class DebugBlueprintConfig : public BlueprintConfig {
public:
    DebugBlueprintConfig();

    std::string BlueprintZipFilepath() const override { return dataPath + "/Blueprints_v1.0.zip"; }

private:
    std::string dataPath;
};

} // namespace Kelvane::Scripts::BlueprintFlow
