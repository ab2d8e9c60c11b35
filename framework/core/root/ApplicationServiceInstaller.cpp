/*
 * Adds the application-lifecycle bindings to the container that KelvaneInstaller passes on, after
 * that installer has set up the signal bus.
 */
#include "framework/core/root/ApplicationServiceInstaller.h"

#include "engine/scene/SceneContext.h"
#include "framework/core/extras/AutoCooldownTimer.h"
#include "framework/core/root/ApplicationPauseSignal.h"
#include "framework/core/root/MinimizeAppService.h"
#include "framework/core/root/UpdateTimeAfterFocusSignal.h"

namespace Kelvane::Scripts {

void ApplicationServiceInstaller::InstallBindings()
{
    // NonLazy creates the service without a request for it; otherwise its object would appear only
    // once something resolved it.
    Container.Bind<MinimizeAppService>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    Container.DeclareSignal<ApplicationPauseSignal>();
    Container.DeclareSignal<UpdateTimeAfterFocusSignal>();
    Container.BindFactory<Utilities::AutoCooldownTimer, Utilities::AutoCooldownTimer::Factory>()
        .FromPoolableMemoryPool();
}

} // namespace Kelvane::Scripts
