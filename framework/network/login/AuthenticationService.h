#pragma once

#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/network/ResponseRoute.h"
#include "framework/network/WebRequestProcess.h"
#include "framework/network/login/DataLoginServices.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::Network::Login {

// The authentication server's client: the bare request record as JSON over HTTP POST, the whole answer
// handed to the request's handler type, no "game-version" header. One instance for the run; main thread.
class AuthenticationService : public WebRequestProcess {
public:
    static constexpr double LoginTimeOut = 10;

    AuthenticationService(std::string uri, std::shared_ptr<ILogService> logger,
                          std::shared_ptr<Engine::DiContainer> container,
                          std::shared_ptr<Login::DataLoginServices> dataLoginServices,
                          std::shared_ptr<LocalData::KelvaneLocalData> localData);

    // Posts `authenticationData` to its route; the answer goes to a handler of type H (a BaseHttpRequest<T>),
    // a status-400 error code to its ErrorProcess. A transport failure or a time-out sets Status to
    // FailWithNoInternetOrTimeout. The task fails with WebServiceException unless the server answered with
    // success.
    template <class H, class T> Engine::Task<void> SendAsync(std::shared_ptr<const IHttpRequestData> authenticationData)
    {
        return Send(std::move(authenticationData), ResponseRoute::For<H, T>());
    }
    Engine::Task<void> Send(std::shared_ptr<const IHttpRequestData> authenticationData, ResponseRoute route);

    // The time-out of one request, in seconds (LoginTimeOut unless a test shortens it).
    double timeout = LoginTimeOut;

private:
    std::shared_ptr<LocalData::KelvaneLocalData> localData;
    std::shared_ptr<Login::DataLoginServices> dataLoginServices;
};

} // namespace Kelvane::Scripts::Network::Login
