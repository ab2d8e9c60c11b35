/*
 * Fills the project-wide container for the screen flow. Component types go in first, then the two
 * managers, the signals and the sound service. Installing mostly records bindings: ScreenManager,
 * though bound before the signals, is built when the container starts, by which time the signals
 * it subscribes to in Init have been declared. A signal that ScreenManager starts to listen to
 * needs its declaration here as well.
 */
#include "framework/screenflow/managers/ScreenFlowInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/scene/SceneContext.h"
#include "framework/core/localization/LocalizationComponentTypes.h"
#include "framework/core/sound/VantorSoundInstaller.h"
#include "framework/screenflow/commonscreen/NotificationPopupUIView.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "framework/screenflow/managers/PopupBlurBackgroundManager.h"
#include "framework/screenflow/managers/ScreenManager.h"
#include "framework/screenflow/signals/FinishLoadingNewSceneSignal.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "framework/screenflow/signals/PopupBlurBgShowedSignal.h"
#include "framework/screenflow/signals/PopupHiddenSignal.h"
#include "framework/screenflow/signals/PopupShowedSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenHideSignal.h"
#include "framework/screenflow/signals/ScreenSelfDestroyedSignal.h"
#include "framework/screenflow/signals/ScreenShowSignal.h"
#include "framework/screenflow/view/ViewComponentTypes.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

void RegisterScreenFlowComponentTypes()
{
    BaseScreen::View::RegisterViewComponentTypes();
    Scripts::CommonScreen::NotificationPopupUIView::RegisterType();
    // Registered as a component type only; InstallBindings adds no binding for it, so the
    // container does not make one by itself.
    PopupBlurBackgroundManager::RegisterType();
    Localization::RegisterLocalizationComponentTypes();
    Sound::RegisterSoundComponentTypes();
}

void ScreenFlowInstaller::InstallBindings()
{
    RegisterScreenFlowComponentTypes();
    Container.Bind<SceneDirector>().AsCached();
    // NonLazy matters because the manager works by listening: made on first request, it would miss
    // shows fired earlier and would not read the back key until then. AsSingle keeps one stack and
    // one cache for all scenes.
    Container.BindInterfacesAndSelfTo<ScreenManager>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    // ScreenManager handles six of these ten. PopupShowed and PopupHidden are fired by the popup
    // presenters and change nothing in its stack.
    Container.DeclareSignal<Signals::StartLoadingNewSceneSignal>();
    Container.DeclareSignal<Signals::FinishLoadingNewSceneSignal>();
    Container.DeclareSignal<Signals::ScreenCloseSignal>();
    Container.DeclareSignal<Signals::ScreenShowSignal>();
    Container.DeclareSignal<Signals::ScreenHideSignal>();
    Container.DeclareSignal<Signals::ManualInitScreenSignal>();
    Container.DeclareSignal<Signals::ScreenSelfDestroyedSignal>();
    Container.DeclareSignal<Signals::PopupShowedSignal>();
    Container.DeclareSignal<Signals::PopupHiddenSignal>();
    Container.DeclareSignal<Signals::PopupBlurBgShowedSignal>();
    // The back key's quit confirmation is the notice popup, which takes the sound service.
    Container.Install<Sound::VantorSoundInstaller>();
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
