#pragma once

#include "framework/network/login/BaseAuthenticationService.h"

namespace Kelvane::Scripts::Network::Login {

// The Facebook login: the provider's dialog sends the browser through the authentication server's
// callback, which forwards the access token to the loopback listener (127.0.0.1, FacebookListenerPort) as
// the query value "access_token". Then the player's name and picture are fetched from the Graph API.
//
// The listener takes only a request for "/" whose query holds nothing but one "access_token"; anything
// else gets an error page and the login keeps waiting.
class FacebookAuthenticationService : public BaseAuthenticationService {
public:
    using Inject = Engine::Inject<Engine::Optional<LoginConfig>>;
    explicit FacebookAuthenticationService(std::shared_ptr<LoginConfig> settings);

    Engine::Task<std::string> OnLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation) override;
    // Stops a listener that is still listening.
    void CancelHttp();
    // Fetches the player's name and picture; fails when the answer cannot be read.
    Engine::Task<void> userinfoCall(std::string token);

private:
    Engine::Task<std::string> RunLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation,
                                       Engine::LifetimeToken owner);
};

} // namespace Kelvane::Scripts::Network::Login
