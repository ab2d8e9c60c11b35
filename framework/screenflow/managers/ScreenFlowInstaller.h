#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

// The screen flow's bindings in the project-wide container, in this order:
//   SceneDirector, cached, made on first use;
//   ScreenManager as IScreenManager, IDisposable and itself, a new component on a new object, one instance, made
//   when the container starts;
//   the ten screen-flow signals: StartLoadingNewScene, FinishLoadingNewScene, ScreenClose, ScreenShow, ScreenHide,
//   ManualInitScreen, ScreenSelfDestroyed, PopupShowed, PopupHidden, PopupBlurBgShowed;
//   the framework's sound service (VantorSoundInstaller), which the quit confirmation's notice popup needs.
// It also registers the screen flow's component types, so the views and scenes can name them.
class ScreenFlowInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

// Registers the component types of the screen flow and of the services its views use: BaseView,
// UIScreenTransition, NotificationPopupUIView, PopupBlurBackgroundManager, VantorRichText, BaseVantorSFX and
// VantorPointerEvent (harmless when repeated).
void RegisterScreenFlowComponentTypes();

} // namespace Kelvane::Scripts::ScreenFlow::Managers
