#pragma once

#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "framework/core/root/ILogService.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::BlueprintFlow {

// Copies the table archive that ships with the application (streaming-assets folder) to the device
// (persistent-data folder), replacing the copy there. The read and the write happen on a worker; the copy
// is written to a temporary file and renamed, so the device copy is always whole. A packaged archive that
// is missing, empty or not a readable zip archive is reported and the device copy is kept as it was.
class PreProcessBlueprintMobile {
public:
    static constexpr const char* FileName = "Blueprints_v1.0.zip";

    using Inject = Engine::Inject<ILogService>;
    explicit PreProcessBlueprintMobile(std::shared_ptr<ILogService> logService);

    // Ends, on the main thread, when the copy is in place or has been refused; never fails.
    Engine::Task<void> LoadStreamAsset();
    // The same copy; on this platform the packaged folder is a plain folder either way.
    Engine::Task<void> LoadStreamingAssetIOS() { return LoadStreamAsset(); }

private:
    std::shared_ptr<ILogService> logService;
};

} // namespace Kelvane::Scripts::BlueprintFlow
