/*
 * Binds what the home scene needs: three screens that already stand in the scene and are set up by
 * hand, and the manager that starts them.
 */
#include "game/startup/HomeSceneInstaller.h"

#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/startup/HomeSceneManager.h"
#include "game/ui/home/HomeScreenPresenter.h"
#include "game/ui/level/LevelScreenPresenter.h"
#include "game/ui/store/StoreScreenPresenter.h"

namespace Installers {

void HomeSceneInstaller::InstallBindings()
{
    using Kelvane::Scripts::Utilities::Extension::InjectionUtils;
    BaseSceneInstaller::InstallBindings();
    InjectionUtils::InitScreenManually<UI::Screen::HomeScreenPresenter>(Container);
    InjectionUtils::InitScreenManually<UI::Screen::StoreScreenPresenter>(Container);
    InjectionUtils::InitScreenManually<UI::Screen::LevelScreenPresenter>(Container);
    // Binding the interfaces too lets the container run the manager's Initialize and Dispose with
    // the scene.
    Container.BindInterfacesAndSelfTo<Managers::HomeSceneManager>().AsSingle();
}

} // namespace Installers
