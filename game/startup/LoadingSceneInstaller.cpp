/*
 * Adds the loading screen placed in the scene to the base installer's bindings;
 * LoadingSceneManager waits for this scene's container before it opens that screen.
 */
#include "game/startup/LoadingSceneInstaller.h"

#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/ui/loading/LoadingScreenPresenter.h"

namespace Installers {

void LoadingSceneInstaller::InstallBindings()
{
    BaseSceneInstaller::InstallBindings();
    Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<UI::Screen::LoadingScreenPresenter>(
        Container);
}

} // namespace Installers
