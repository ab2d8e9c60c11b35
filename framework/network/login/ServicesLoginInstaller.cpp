/*
 * Registers the shared login state and the three provider logins with the container. AsSingle
 * makes everyone who asks receive the same instance, and NonLazy creates it even when nobody has
 * asked for it yet.
 */
#include "framework/network/login/ServicesLoginInstaller.h"

#include "engine/di/DiContainer.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/login/FacebookAuthenticationService.h"
#include "framework/network/login/GoogleAuthenticationService.h"
#include "framework/network/login/MetaMaskAuthenticationService.h"

namespace Kelvane::Scripts::Network::Login {

void ServicesLoginInstaller::InstallBindings()
{
    Container.Bind<DataLoginServices>().AsSingle().NonLazy();
    Container.Bind<FacebookAuthenticationService>().AsSingle().NonLazy();
    Container.Bind<GoogleAuthenticationService>().AsSingle().NonLazy();
    Container.Bind<MetaMaskAuthenticationService>().AsSingle().NonLazy();
}

} // namespace Kelvane::Scripts::Network::Login
