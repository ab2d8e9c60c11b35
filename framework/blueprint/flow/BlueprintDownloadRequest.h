#pragma once

#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/network/BaseHttpRequest.h"
#include "framework/network/records/GetBlueprintResponseData.h"

#include <memory>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// The handler of the game server's table-archive answer: loads the archive it names.
class BlueprintDownloadRequest : public Network::BaseHttpRequest<Network::GetBlueprintResponseData> {
public:
    using Inject = Engine::Inject<ILogService, BlueprintReaderManager>;
    BlueprintDownloadRequest(std::shared_ptr<ILogService> logger, std::shared_ptr<BlueprintReaderManager> manager);

    using BaseHttpRequest::Process;
    // Logs "Blueprint download link: " and the address (without its query) and starts LoadBlueprint.
    void Process(const Network::GetBlueprintResponseData& response) override;

private:
    std::shared_ptr<BlueprintReaderManager> blueprintReaderManager;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
