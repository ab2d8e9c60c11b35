#pragma once

#include "framework/network/login/BaseAuthenticationService.h"

namespace Kelvane::Scripts::Network::Login {

// A wallet login that is not built: it gives no token.
class MetaMaskAuthenticationService : public BaseAuthenticationService {
public:
    using Inject = Engine::Inject<Engine::Optional<LoginConfig>>;
    explicit MetaMaskAuthenticationService(std::shared_ptr<LoginConfig> settings)
        : BaseAuthenticationService(std::move(settings))
    {
    }

    Engine::Task<std::string> OnLogIn(std::shared_ptr<Engine::CancellationTokenSource>) override
    {
        return Engine::FromResult(std::string());
    }
};

} // namespace Kelvane::Scripts::Network::Login
