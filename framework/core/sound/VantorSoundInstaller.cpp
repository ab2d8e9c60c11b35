/*
 * Registers the sound components, then binds the sound service's classes in the container as
 * single instances.
 */
#include "framework/core/sound/VantorSoundInstaller.h"

#include "engine/di/DiContainer.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/sound/AudioRoot.h"
#include "framework/core/sound/BaseVantorSFX.h"
#include "framework/core/sound/MasterVantorSoundManager.h"
#include "framework/core/sound/PlaylistController.h"
#include "framework/core/sound/VantorPointerEvent.h"

namespace Kelvane::Scripts::Sound {

void VantorSoundInstaller::InstallBindings()
{
    RegisterSoundComponentTypes();
    Container.Bind<AudioRoot>().AsSingle();
    Container.Bind<PlaylistController>().AsSingle();
    // Bound under its interfaces and its own type, so a request for either gets the same instance.
    Container.BindInterfacesAndSelfTo<MasterVantorSoundManager>().AsSingle();
}

// Needs no container, so it can also run apart from the installer.
void RegisterSoundComponentTypes()
{
    BaseVantorSFX::RegisterType();
    VantorPointerEvent::RegisterType();
}

} // namespace Kelvane::Scripts::Sound
