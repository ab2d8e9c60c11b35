#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::Network {

// Binds the network layer, in this order: IHttpService -> HttpClientService (one shared instance, on the
// game server's address from GameConfig's ServerConfig), NetworkConfig (one instance, made at start), a
// pooled factory for every response handler of the BaseHttpRequest<> family, and a pooled factory of
// ClientWrappedHttpRequestData. GameConfig is read when the client is first made.
class NetworkServicesInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts::Network
