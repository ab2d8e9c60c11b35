#include "framework/blueprint/flow/BlueprintDownloadRequest.h"

#include "engine/net/HttpUrl.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

BlueprintDownloadRequest::BlueprintDownloadRequest(std::shared_ptr<ILogService> logger,
                                                   std::shared_ptr<BlueprintReaderManager> manager)
    : BaseHttpRequest(std::move(logger)), blueprintReaderManager(std::move(manager))
{
}

void BlueprintDownloadRequest::Process(const Network::GetBlueprintResponseData& response)
{
    // A download address may carry a signature in its query: the log shows the address without it.
    Logger->Log("Blueprint download link: " + Engine::HttpUrl::ForLog(response.Url));
    blueprintReaderManager->LoadBlueprint(response.Url, response.Hash);
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
