#pragma once

#include "engine/net/HubConnection.h"

#include <string>

namespace Kelvane::Scripts::Network::Hub {

// Puts the bearer token and the application's version on every request the hub connection makes; the
// address goes out unchanged, so the token never travels in it.
class CustomAuthenticator : public Engine::IHubAuthenticationProvider {
public:
    CustomAuthenticator(std::string credentials, std::string gameVersion);

    // The address as it is.
    std::string PrepareUri(std::string uri) override;
    // "Authorization" becomes "Bearer " + the token (replacing any earlier value); "game-version" is added.
    void PrepareRequest(Engine::WebSocketRequest& request) override;

private:
    std::string _credentials;
    std::string _gameVersion;
};

} // namespace Kelvane::Scripts::Network::Hub
