/*
 * Posts one JSON request to the authentication server and routes its answer. Send refuses a record
 * without a definition, builds the POST with the token from the local data, waits in Exchange and
 * passes the response to PreProcess with one callback for delivery and one for the error code. A
 * transport failure is published in the shared DataLoginServices before it goes on to the caller.
 */
#include "framework/network/login/AuthenticationService.h"

#include "engine/core/Exceptions.h"
#include "framework/network/WebServiceException.h"

namespace Kelvane::Scripts::Network::Login {

AuthenticationService::AuthenticationService(std::string uri, std::shared_ptr<ILogService> logger,
                                             std::shared_ptr<Engine::DiContainer> container,
                                             std::shared_ptr<Login::DataLoginServices> dataLoginServices,
                                             std::shared_ptr<LocalData::KelvaneLocalData> localData)
    : WebRequestProcess(std::move(uri), std::move(logger), std::move(container)), localData(std::move(localData)),
      dataLoginServices(std::move(dataLoginServices))
{
}

Engine::Task<void> AuthenticationService::Send(std::shared_ptr<const IHttpRequestData> authenticationData,
                                               ResponseRoute route)
{
    const HttpRequestDefinitionAttribute* definition =
        authenticationData ? authenticationData->RequestDefinition() : nullptr;
    if (definition == nullptr) {
        throw Engine::InvalidOperationException(route.handlerName + " didn't define yet!!!");
    }
    Engine::HttpRequest http;
    http.method = Engine::HttpMethod::Post;
    http.url = GetUri(definition->Route());
    http.timeoutSeconds = timeout;
    http.headers.push_back({"Content-Type", "application/json"});
    // Read anew for each request, so a token stored since the last one is used; a missing or empty
    // token sends no Authorization header.
    const std::optional<std::string>& token = localData->ServerToken.JwtToken;
    if (token && !token->empty()) {
        http.headers.push_back({"Authorization", "Bearer " + *token});
    }
    http.body = LocalData::LocalDataJson::Dump(authenticationData->ToJson());
    // Copied because http is moved into Exchange below, while PreProcess and Deliver still need
    // the address.
    const std::string address = http.url;

    Engine::HttpResponse response;
    try {
        response = co_await Exchange(std::move(http));
    } catch (const WebServiceException&) {
        dataLoginServices->Status.SetValue(AuthenticationStatus::FailWithNoInternetOrTimeout);
        throw;
    }
    // Both callbacks refer to locals of this coroutine, so they must run before it ends.
    PreProcess(
        response, address, [&](int) { Deliver(route, ParseAnswer(response, address), *authenticationData, address); },
        [&](int code) { OnRequestError(code, route); });
}

} // namespace Kelvane::Scripts::Network::Login
