/*
 * Wires the network layer into the container. Both clients come from lambdas that run when a
 * client is resolved, each getting its server address through ServerAddress and its collaborators
 * from the container. Response handlers are registered as a family and then given pooled factories
 * in one call, so the registrations have to come before that call.
 */
#include "framework/network/NetworkServicesInstaller.h"

#include "engine/di/DiContainer.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/network/BaseHttpRequest.h"
#include "framework/network/HttpClientService.h"
#include "framework/network/WrappedHttpRequestData.h"
#include "framework/network/login/AuthenticationService.h"
#include "framework/network/login/LoginHttpRequest.h"
#include "framework/network/login/SendOTPRequest.h"

namespace Kelvane::Scripts::Network {

namespace {

// `field` picks which address of the ServerConfig to read. A missing GameConfig or ServerConfig
// gives an empty text instead of a failure; GetUri would then turn the route "blueprint/get" into
// "/blueprint/get", with no host.
std::string ServerAddress(Engine::DiContainer& container,
                          std::string Kelvane::Editor::ServerConfig::ServerConfig::*field)
{
    auto config = container.Resolve<Kelvane::Editor::ServerConfig::GameConfig>();
    return config && config->ServerConfig ? (*config->ServerConfig).*field : std::string();
}

} // namespace

void NetworkServicesInstaller::InstallBindings()
{
    using Kelvane::Editor::ServerConfig::ServerConfig;
    Container.Bind<IHttpService>()
        .FromMethod([](Engine::DiContainer& c) {
            // The client keeps the container because a ResponseRoute later resolves its handler's
            // factory from it. shared_from_this needs a container already owned by a shared_ptr.
            return std::make_shared<HttpClientService>(ServerAddress(c, &ServerConfig::GameServer),
                                                       c.Resolve<NetworkConfig>(), c.Resolve<ILogService>(),
                                                       c.shared_from_this(), c.Resolve<LocalData::KelvaneLocalData>());
        })
        .AsSingle();
    Container.Bind<Login::AuthenticationService>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Login::AuthenticationService>(
                ServerAddress(c, &ServerConfig::AuthServer), c.Resolve<ILogService>(), c.shared_from_this(),
                c.Resolve<Login::DataLoginServices>(), c.Resolve<LocalData::KelvaneLocalData>());
        })
        .AsSingle();
    Container.Bind<NetworkConfig>().AsSingle().NonLazy();
    // The framework's own handlers; the table load enters its handler from its installer, which runs first.
    Utilities::Extension::TypeFamily<BaseHttpRequest<>>::Register<Login::LoginHttpRequest>();
    Utilities::Extension::TypeFamily<BaseHttpRequest<>>::Register<Login::SendOTPRequest>();
    Utilities::Extension::InjectionUtils::BindIFactoryForAllDriveTypeFromPool<BaseHttpRequest<>>(Container);
    Container.BindFactory<ClientWrappedHttpRequestData, Engine::PlaceholderFactory<ClientWrappedHttpRequestData>>()
        .FromPoolableMemoryPool();
}

} // namespace Kelvane::Scripts::Network
