/*
 * Adds the level-select screen placed in the scene, and the manager that opens it, to the bindings
 * of the base installer.
 */
#include "game/startup/LevelSceneInstaller.h"

#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/startup/LevelSceneManager.h"
#include "game/ui/level/LevelScreenPresenter.h"

namespace Installers {

void LevelSceneInstaller::InstallBindings()
{
    BaseSceneInstaller::InstallBindings();
    Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<UI::Screen::LevelScreenPresenter>(
        Container);
    // One instance serves its own type and its interfaces.
    Container.BindInterfacesAndSelfTo<Managers::LevelSceneManager>().AsSingle();
}

} // namespace Installers
