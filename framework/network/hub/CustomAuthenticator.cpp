/*
 * Keeps the token and version given at construction and writes both as headers onto each request
 * it is handed; a different token therefore needs a new instance.
 */
#include "framework/network/hub/CustomAuthenticator.h"

namespace Kelvane::Scripts::Network::Hub {

CustomAuthenticator::CustomAuthenticator(std::string credentials, std::string gameVersion)
    : _credentials(std::move(credentials)), _gameVersion(std::move(gameVersion))
{
}

std::string CustomAuthenticator::PrepareUri(std::string uri)
{
    return uri;
}

void CustomAuthenticator::PrepareRequest(Engine::WebSocketRequest& request)
{
    request.SetHeader("Authorization", "Bearer " + _credentials);
    request.AddHeader("game-version", _gameVersion);
}

} // namespace Kelvane::Scripts::Network::Hub
