#pragma once

#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/net/HttpClient.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "framework/core/root/ILogService.h"
#include "framework/network/ResponseRoute.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::Network {

// What the game server's client and the authentication server's client share: the address, the exchange
// with the HTTP layer and the handling of an answer's status.
//
// Log lines name addresses without their query, and show answer bodies only as JSON with every
// credential-like member masked (LoggedBody); headers are never logged.
class WebRequestProcess {
public:
    using RequestSuccess = std::function<void(int statusCode)>;
    using RequestError = std::function<void(int statusCode)>;

    WebRequestProcess(std::string uri, std::shared_ptr<ILogService> logger,
                      std::shared_ptr<Engine::DiContainer> container);
    virtual ~WebRequestProcess() = default;

    // `uri`, "/" and `route`.
    std::string GetUri(std::string_view route) const;

    // A body as it may appear in a log line: JSON with credential-like members masked, at most 512
    // characters; anything else only by its size.
    static std::string LoggedBody(std::string_view body);

protected:
    // Runs `request` to its answer. A transport error or a time-out is logged ("Request {0} Error" and the
    // "Status Code: ", "Message: ", "Content: " lines) and fails the task with WebServiceException; an
    // abort ends it as canceled.
    Engine::Task<Engine::HttpResponse> Exchange(Engine::HttpRequest request);

    // The answer's status: a success goes to `onSuccess`; status 400 with an error record is logged and its
    // code goes to `onError`; another status is logged. Every status but a success then throws
    // WebServiceException.
    void PreProcess(const Engine::HttpResponse& response, const std::string& address, const RequestSuccess& onSuccess,
                    const RequestError& onError);

    // The error callback of both clients: the common codes are logged, every other code goes to the
    // handler's ErrorProcess ("Didn't implement status Code: {0} for {1}" when it has no case for it).
    void OnRequestError(int code, const ResponseRoute& route);

    // The body of a success answer as a JSON object; WebServiceException (malformed answer) otherwise.
    LocalData::Json ParseAnswer(const Engine::HttpResponse& response, const std::string& address);
    // Runs `route` on `payload`; a payload of the wrong form is a malformed answer.
    void Deliver(const ResponseRoute& route, const LocalData::Json& payload, const IHttpRequestData& request,
                 const std::string& address);

    std::shared_ptr<ILogService> Logger;
    std::shared_ptr<Engine::DiContainer> Container;
    std::string uri;
};

} // namespace Kelvane::Scripts::Network
