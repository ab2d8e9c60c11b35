#pragma once

#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "framework/blueprint/flow/BlueprintConfig.h"
#include "framework/core/root/ILogService.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A plain download of the table archive into BlueprintZipFilepath. The installer offers it; the load flow
// does its downloads through the web client instead, so nothing makes one.
class BlueprintDownloader {
public:
    using Inject = Engine::Inject<ILogService, BlueprintConfig>;
    BlueprintDownloader(std::shared_ptr<ILogService> logService, std::shared_ptr<BlueprintConfig> blueprintConfig);

    // A failure is logged and raised again; a failing status is a failure. The earlier archive stays then.
    Engine::Task<void> DownloadBlueprintAsync(std::string url);

private:
    std::shared_ptr<ILogService> logService;
    std::shared_ptr<BlueprintConfig> blueprintConfig;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
