#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::Network {

// Binds the network layer, in this order: IHttpService -> HttpClientService (one shared instance, on the
// game server's address from GameConfig's ServerConfig), AuthenticationService (one shared instance, on the
// authentication server's address), NetworkConfig (one instance, made at start), a pooled factory for every
// response handler of the BaseHttpRequest<> family (the login and one-time-code handlers entered first),
// and a pooled factory of ClientWrappedHttpRequestData. GameConfig is read when a client is first made.
class NetworkServicesInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts::Network
