#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::Network::Login {

// Binds the login state and the provider logins, in this order, each one instance made at start:
// DataLoginServices, FacebookAuthenticationService, GoogleAuthenticationService, MetaMaskAuthenticationService.
// The provider logins read LoginConfig from the container when one is bound, else from the settings file.
class ServicesLoginInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts::Network::Login
