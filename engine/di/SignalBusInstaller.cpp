/*
 * Binds SignalBus as a single instance; the static Install runs this installer on a given
 * container.
 */
#include "engine/di/SignalBusInstaller.h"

#include "engine/di/DiContainer.h"

namespace Engine {

void SignalBusInstaller::InstallBindings()
{
    Container.Bind<SignalBus>().AsSingle();
}

void SignalBusInstaller::Install(DiContainer& container)
{
    container.Install<SignalBusInstaller>();
}

} // namespace Engine
