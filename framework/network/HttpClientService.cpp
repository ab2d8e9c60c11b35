/*
 * Sends game requests as JSON POSTs and downloads files to the persistent-data folder. Send wraps
 * the request in a pooled envelope, waits for Exchange, then lets PreProcess choose between
 * delivering the payload and reporting an error code. Download bypasses that route: it writes to a
 * file and turns each engine request exception or unsuccessful status into a WebServiceException.
 * The login token is read from the shared local data at every send.
 */
#include "framework/network/HttpClientService.h"

#include "engine/core/Exceptions.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/net/Download.h"
#include "engine/net/HttpUrl.h"
#include "engine/platform/Paths.h"
#include "framework/core/root/VantorVersion.h"
#include "framework/network/WebServiceException.h"
#include "framework/network/WrappedHttpRequestData.h"

#include <filesystem>

namespace Kelvane::Scripts::Network {

HttpClientService::HttpClientService(std::string uri, std::shared_ptr<Network::NetworkConfig> networkConfig,
                                     std::shared_ptr<ILogService> logger,
                                     std::shared_ptr<Engine::DiContainer> container,
                                     std::shared_ptr<LocalData::KelvaneLocalData> localData)
    : WebRequestProcess(std::move(uri), std::move(logger), std::move(container)),
      networkConfig(std::move(networkConfig)), localData(std::move(localData))
{
}

// The returned text is complete before giveBack is destroyed, so the envelope is not back in the
// pool while it is still being written out.
std::string HttpClientService::Body(const std::shared_ptr<const IHttpRequestData>& request)
{
    auto envelope = Container->Resolve<Engine::PlaceholderFactory<ClientWrappedHttpRequestData>>()->Create();
    // The envelope goes back to its pool right after writing, also when writing fails.
    struct Return {
        ClientWrappedHttpRequestData& envelope;
        ~Return() { envelope.Dispose(); }
    } giveBack{*envelope};
    envelope->Data = request;
    return LocalData::LocalDataJson::Dump(envelope->ToJson());
}

// Both parameters are taken by value so that they live in the coroutine across the wait; the
// callbacks below refer to them after the answer arrives.
Engine::Task<void> HttpClientService::Send(std::shared_ptr<const IHttpRequestData> request, ResponseRoute route)
{
    // A null request ends in the same error as a request without a definition, before anything is
    // sent.
    const HttpRequestDefinitionAttribute* definition = request ? request->RequestDefinition() : nullptr;
    if (definition == nullptr) {
        throw Engine::InvalidOperationException(route.handlerName + " didn't define yet!!!");
    }
    Engine::HttpRequest http;
    http.method = Engine::HttpMethod::Post;
    http.url = GetUri(definition->Route());
    http.timeoutSeconds = GetHttpTimeout();
    http.headers.push_back({"Content-Type", "application/json"});
    // A missing or empty token leaves out the Authorization header, and the request still goes
    // out.
    const std::optional<std::string>& token = localData->ServerToken.JwtToken;
    if (token && !token->empty()) {
        http.headers.push_back({"Authorization", "Bearer " + *token});
    }
    if (!VantorVersion::Version().empty()) {
        http.headers.push_back({"game-version", VantorVersion::Version()});
    }
    http.body = Body(request);
    // Copied now because http is moved into Exchange, while the address is still needed for
    // handling the answer.
    const std::string address = http.url;

    Engine::HttpResponse response = co_await Exchange(std::move(http));
    PreProcess(
        response, address,
        [&](int) {
            LocalData::Json answer = ParseAnswer(response, address);
            // An answer without "data" ends here quietly: neither Deliver nor PostProcess runs.
            auto payload = answer.find("data");
            if (payload == answer.end()) {
                return;
            }
            Deliver(route, *payload, *request, address);
            PostProcess();
        },
        [&](int code) { OnRequestError(code, route); });
}

// The name is checked before it is joined to the folder, so Download fails on a bad path before it
// creates a directory or sends anything.
std::string HttpClientService::GetDownloadPath(std::string_view path) const
{
    if (!Engine::Paths::IsValidResourceName(path)) {
        throw Engine::ArgumentException("a download goes to a relative path of plain names inside the "
                                        "persistent-data folder");
    }
    return Engine::Paths::PersistentDataPath() + "/" + std::string(path);
}

Engine::Task<void> HttpClientService::Download(std::string address, std::string filePath,
                                               OnDownloadProgressDelegate onDownloadProgress)
{
    const std::string target = GetDownloadPath(filePath);
    std::error_code ignored;
    // With the error_code overload, a failure to create the folder does not throw, and the
    // download is attempted anyway.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);

    Engine::HttpRequest http;
    http.method = Engine::HttpMethod::Get;
    http.url = std::move(address);
    http.timeoutSeconds = GetDownloadTimeout();
    http.disableCache = true;
    http.followRedirects = true;
    // Taken before http is moved away; the log lines and exception texts below use this form, not
    // the raw address.
    const std::string shown = Engine::HttpUrl::ForLog(http.url);

    Engine::HttpResponse response;
    try {
        response = co_await Engine::Download::ToFile(std::move(http), target, std::move(onDownloadProgress));
    } catch (const Engine::HttpRequestException& e) {
        Logger->Error("Download " + shown + " failed: " + std::string(Engine::ToString(e.State())) + ": " + e.what());
        // Only the state Error counts as Transport; every other state is reported as TimedOut.
        throw WebServiceException(e.State() == Engine::HttpRequestState::Error ? WebServiceException::Kind::Transport
                                                                               : WebServiceException::Kind::TimedOut,
                                  e.StatusCode(), 0, "Download " + shown + " failed: " + e.what());
    }
    // An HTTP error status comes back as an ordinary response, so the catch above does not see it;
    // a 404, for example, is logged and thrown from here as Kind::Status.
    if (!response.IsSuccess()) {
        Logger->Warning("Request finished Successfully, but the server sent an error. Status Code: " +
                        std::to_string(response.statusCode) + "-" + response.reason +
                        " Message: " + LoggedBody(response.body));
        throw WebServiceException(WebServiceException::Kind::Status, response.statusCode, 0,
                                  "Download " + shown + " answered with status " + std::to_string(response.statusCode));
    }
    Logger->Log("Download " + target + " Done!");
}

} // namespace Kelvane::Scripts::Network
