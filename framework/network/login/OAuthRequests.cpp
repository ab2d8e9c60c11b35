/*
 * Sends one GET with a bearer token and gives back the body, turning a transport failure or an
 * unsuccessful status into a WebServiceException that carries the status code.
 */
#include "framework/network/login/OAuthRequests.h"

#include "engine/net/HttpUrl.h"
#include "framework/network/WebServiceException.h"

namespace Kelvane::Scripts::Network::Login {

// Both texts are taken by value because the coroutine may still need them after the caller's own
// strings are gone.
Engine::Task<std::string> OAuthRequests::GetWithToken(std::string url, std::string token)
{
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = std::move(url);
    request.timeoutSeconds = Timeout;
    request.headers = {{"Authorization", "Bearer " + token},
                       {"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", Accept}};
    // The text for error messages is made now, because the request is moved away before an error
    // can need its address.
    const std::string shown = Engine::HttpUrl::ForLog(request.url);
    Engine::HttpResponse response;
    auto sent = Engine::HttpClient::Main().Send(std::move(request));
    try {
        response = co_await std::move(sent);
    } catch (const Engine::HttpRequestException& e) {
        throw WebServiceException(WebServiceException::Kind::Transport, e.StatusCode(), 0,
                                  shown + " failed: " + e.what());
    }
    if (!response.IsSuccess()) {
        throw WebServiceException(WebServiceException::Kind::Status, response.statusCode, 0,
                                  shown + " answered with status " + std::to_string(response.statusCode));
    }
    co_return response.body;
}

} // namespace Kelvane::Scripts::Network::Login
