/*
 * Fetches the table archive straight into the configured file and reports failures. Transport
 * errors and failing statuses both end up as exceptions in one handler, which logs them and passes
 * them on to the awaiting caller.
 */
#include "framework/blueprint/flow/BlueprintDownloader.h"

#include "engine/core/Exceptions.h"
#include "engine/net/Download.h"
#include "engine/net/HttpUrl.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

BlueprintDownloader::BlueprintDownloader(std::shared_ptr<ILogService> logService,
                                         std::shared_ptr<BlueprintConfig> blueprintConfig)
    : logService(std::move(logService)), blueprintConfig(std::move(blueprintConfig))
{
}

Engine::Task<void> BlueprintDownloader::DownloadBlueprintAsync(std::string url)
{
    // The local copy keeps the log service alive across the suspension, even if this object is
    // gone when the download ends.
    auto log = logService;
    const std::string shown = Engine::HttpUrl::ForLog(url);
    try {
        Engine::HttpResponse response = co_await Engine::Download::ToFile(
            Engine::HttpRequest{Engine::HttpMethod::Get, url, {}, {}, 600, true, true},
            blueprintConfig->BlueprintZipFilepath());
        // A failing status arrives as an ordinary response, so it is turned into an exception to
        // reach the logging below.
        if (!response.IsSuccess()) {
            throw Engine::IOException(shown + " answered with status " + std::to_string(response.statusCode));
        }
    } catch (const Engine::OperationCanceledException&) {
        // Caught ahead of the general handler so that a cancelled download is passed on without an
        // error in the log.
        throw;
    } catch (const std::exception& e) {
        log->Exception(e, "[BlueprintReader] The table archive could not be downloaded from " + shown);
        throw;
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
