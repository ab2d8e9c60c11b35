#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIEvent.h"
#include "framework/screenflow/presenter/IScreenPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace Engine {
class Button;
class UIBlur;
class UIImage;
} // namespace Engine

namespace Kelvane::Scripts::ScreenFlow::Managers {

// The blurred background behind popups, a component placed in each scene that shows popups (the template
// "PopupBlurBackground"). Its parts not set in its fields are found under its object by name: the image
// "BlurImage" (also the blur source, a UIBlur beside the image) and the button "BlurImage/CloseButton". When a
// popup shows, it moves its image (`blurImage`, with the tap-outside button
// `btnClose` under it) into the popup's view as its first child, so it lies behind everything of the popup:
//
// - a popup with IsEnableBlur gets a picture of the screen taken once, in the frame it shows, and frozen: the
//   blur source (`blurImageSource`) is switched on for that one frame's drawing and off again at the end of the
//   frame, the image then shows the capture and PopupBlurBgShowedSignal tells the screen manager to hide the
//   presenter under the popup. Nothing reads the screen back after that.
// - a popup with IsCloseWhenTapOutside gets the tap-outside button, which runs the popup's CloseView.
//
// When the popup it is attached to closes or hides, it goes idle: the image off and back at the top level of
// the scene, the button hidden, the blur source off (also when the popup goes before its capture was taken). A
// popup that becomes the top again without opening again (it was left open under another one) gets neither
// back. Main thread only.
class PopupBlurBackgroundManager : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus>;

    PopupBlurBackgroundManager() = default;
    PopupBlurBackgroundManager(const PopupBlurBackgroundManager&) = delete;

    // Subscribes PopupShowedSignal and PopupHiddenSignal and listens to the close button.
    void Init(std::shared_ptr<Engine::SignalBus> signalBus);

    Engine::UIImage* BlurImage() const;
    Engine::Button* BtnClose() const;
    Engine::UIBlur* BlurImageSource() const;
    // The popup it is attached to, or null when idle.
    const std::shared_ptr<BaseScreen::Presenter::IScreenPresenter>& CurrentPopup() const { return currentPopup; }
    // A capture is being taken (the popup showed in this frame).
    bool IsCapturing() const { return capturing; }

    // The popup attribute of the presenter's class, looked up once per class (null when it has none).
    const BaseScreen::Presenter::PopupInfoAttribute* GetPopupInfo(const BaseScreen::Presenter::IScreenPresenter& popup);

    void OnDestroy() override;

    // Registers the component for templates: "blurImage", "btnClose", "blurImageSource".
    static void RegisterType();

private:
    void FindParts();
    void OnPopupShowed(const std::shared_ptr<BaseScreen::Presenter::IScreenPresenter>& popup);
    void OnPopupHidden();
    void OnCloseButton();
    void ShowImage(bool enable);
    Engine::Task<void> CaptureRoutine(Engine::LifetimeToken routine);
    void StopRoutine();

    Engine::Handle<Engine::UIImage> blurImage;
    Engine::Handle<Engine::Button> btnClose;
    Engine::Handle<Engine::UIBlur> blurImageSource;
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> currentPopup;
    std::optional<Engine::Lifetime> showImageRoutine;
    bool capturing = false;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::unordered_map<std::type_index, const BaseScreen::Presenter::PopupInfoAttribute*> popupInfoPool;
    Engine::ScopedSignalSubscription popupShowed;
    Engine::ScopedSignalSubscription popupHidden;
    Engine::UIEvent<>::ListenerId closeListener = 0;
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
