/*
 * Works out where the table archive is stored from the application version and the persistent-data
 * folder.
 */
#include "framework/blueprint/flow/BlueprintConfig.h"

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"

namespace Kelvane::Scripts::BlueprintFlow {

BlueprintConfig::BlueprintConfig()
    : CurrentBlueprintVersion(Engine::Application::Version()), persistentDataPath(Engine::Paths::PersistentDataPath())
{
}

std::string BlueprintConfig::BlueprintZipFilepath() const
{
    std::string path = BlueprintZipFilepathFormat();
    // The search resumes behind the inserted version, so a version that itself contained "{0}"
    // could not loop forever. Version "2.1" gives "Blueprints_v2.1.zip".
    for (size_t at = path.find("{0}"); at != std::string::npos;
         at = path.find("{0}", at + CurrentBlueprintVersion.size())) {
        path.replace(at, 3, CurrentBlueprintVersion);
    }
    return path;
}

DebugBlueprintConfig::DebugBlueprintConfig() : dataPath(Engine::Paths::PersistentDataPath()) {}

} // namespace Kelvane::Scripts::BlueprintFlow
