/*
 * Moves one shared blur image and its close button from popup to popup, driven by signals. Init
 * must run first, since it finds the parts, stores the bus and subscribes. A shown popup becomes
 * currentPopup, and its PopupInfo decides whether ShowImage starts a capture and whether the
 * button is active. A hidden signal undoes this once currentPopup is no longer open, and a tap on
 * the button goes to currentPopup.
 */
#include "framework/screenflow/managers/PopupBlurBackgroundManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIImage.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"
#include "framework/screenflow/signals/PopupBlurBgShowedSignal.h"
#include "framework/screenflow/signals/PopupHiddenSignal.h"
#include "framework/screenflow/signals/PopupShowedSignal.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

using BaseScreen::Presenter::IScreenPresenter;
using BaseScreen::Presenter::PopupInfoAttribute;
using BaseScreen::Presenter::ScreenPresenterClass;
using BaseScreen::Presenter::ScreenStatus;

Engine::UIImage* PopupBlurBackgroundManager::BlurImage() const
{
    return blurImage.Get();
}

Engine::Button* PopupBlurBackgroundManager::BtnClose() const
{
    return btnClose.Get();
}

Engine::UIBlur* PopupBlurBackgroundManager::BlurImageSource() const
{
    return blurImageSource.Get();
}

// Handles already set by the template are kept; only empty ones are looked up. The source and the
// button are both searched from the BlurImage child, so without that child they stay empty, which
// is why later uses test each handle for null.
void PopupBlurBackgroundManager::FindParts()
{
    Engine::Transform* image = transform().Find("BlurImage");
    if (!blurImage && image != nullptr) {
        blurImage = Engine::Handle<Engine::UIImage>(image->GetComponent<Engine::UIImage>());
    }
    if (!blurImageSource && image != nullptr) {
        blurImageSource = Engine::Handle<Engine::UIBlur>(image->GetComponent<Engine::UIBlur>());
    }
    if (!btnClose && image != nullptr) {
        if (Engine::Transform* button = image->Find("CloseButton")) {
            btnClose = Engine::Handle<Engine::Button>(button->GetComponent<Engine::Button>());
        }
    }
}

void PopupBlurBackgroundManager::Init(std::shared_ptr<Engine::SignalBus> bus)
{
    FindParts();
    signalBus = std::move(bus);
    Engine::LifetimeToken owner = Token();
    // The handlers capture a raw this, so they check the component's token before touching it.
    popupShowed = signalBus->SubscribeScoped<Signals::PopupShowedSignal>([this, owner](const auto& signal) {
        if (owner.IsAlive()) {
            OnPopupShowed(signal.ScreenPresenter);
        }
    });
    popupHidden = signalBus->SubscribeScoped<Signals::PopupHiddenSignal>([this, owner](const auto&) {
        if (owner.IsAlive()) {
            OnPopupHidden();
        }
    });
    if (Engine::Button* button = btnClose.Get()) {
        // Removing the earlier listener first keeps a repeated Init from running OnCloseButton
        // twice for one tap.
        button->OnClick().RemoveListener(closeListener);
        closeListener = button->OnClick().AddListener([this] { OnCloseButton(); }, owner);
    }
}

// Dropping currentPopup releases this component's share of the presenter, which it would otherwise
// keep alive.
void PopupBlurBackgroundManager::OnDestroy()
{
    popupShowed.Reset();
    popupHidden.Reset();
    showImageRoutine.reset();
    currentPopup.reset();
}

const PopupInfoAttribute* PopupBlurBackgroundManager::GetPopupInfo(const IScreenPresenter& popup)
{
    // typeid on the reference gives the presenter's concrete class, so all instances of one class
    // share an entry. A null result is stored as well, so a class without PopupInfo is not looked
    // up again.
    const std::type_index type(typeid(popup));
    auto it = popupInfoPool.find(type);
    if (it == popupInfoPool.end()) {
        it = popupInfoPool.emplace(type, ScreenPresenterClass::PopupInfoOf(popup)).first;
    }
    return it->second;
}

void PopupBlurBackgroundManager::OnPopupShowed(const std::shared_ptr<IScreenPresenter>& popup)
{
    currentPopup = popup;
    if (!popup) {
        return;
    }
    const PopupInfoAttribute* info = GetPopupInfo(*popup);
    // A popup class without PopupInfo stops here, before the image or button is changed.
    if (info == nullptr) {
        throw Engine::NullReferenceException(ScreenPresenterClass::ClassNameOf(*popup) + " declares no PopupInfo");
    }
    if (info->IsEnableBlur()) {
        ShowImage(true);
    }
    if (Engine::Button* button = btnClose.Get()) {
        button->gameObject().SetActive(info->IsCloseWhenTapOutside());
    }
    // The image moves even for a popup without blur, because the close button sits under it and
    // has to come along.
    if (Engine::UIImage* image = blurImage.Get()) {
        image->transform().SetParent(popup->CurrentTransform(), false);
        image->transform().SetAsFirstSibling();
    }
}

void PopupBlurBackgroundManager::OnPopupHidden()
{
    // The signal may concern another popup. If A hides after B has shown, currentPopup is B with
    // status Opened, so B keeps its background.
    if (!currentPopup || currentPopup->GetScreenStatus() == ScreenStatus::Opened) {
        return;
    }
    ShowImage(false);
    if (Engine::Button* button = btnClose.Get()) {
        button->gameObject().SetActive(false);
    }
    currentPopup = nullptr;
    // Left under the popup's view, the image would share whatever happens to that view, including
    // its destruction.
    if (Engine::UIImage* image = blurImage.Get()) {
        image->transform().SetParent(nullptr, false);
    }
}

void PopupBlurBackgroundManager::OnCloseButton()
{
    if (!currentPopup) {
        return;
    }
    // The local copy keeps the presenter alive through CloseView, since a hidden signal fired
    // during the close can clear currentPopup.
    std::shared_ptr<IScreenPresenter> popup = currentPopup;
    const PopupInfoAttribute* info = GetPopupInfo(*popup);
    if (info != nullptr && info->IsCloseWhenTapOutside()) {
        popup->CloseView();
    }
}

void PopupBlurBackgroundManager::StopRoutine()
{
    showImageRoutine.reset();
    capturing = false;
}

void PopupBlurBackgroundManager::ShowImage(bool enable)
{
    StopRoutine();
    if (!enable) {
        if (Engine::UIImage* image = blurImage.Get()) {
            // This disables the image component, not its object, so the button under it still
            // depends on its own active state.
            image->SetEnabled(false);
        }
        // A capture cut short must not leave the source reading the screen back every frame.
        if (Engine::UIBlur* source = blurImageSource.Get()) {
            source->SetEnabled(false);
        }
        return;
    }
    showImageRoutine.emplace();
    CaptureRoutine(showImageRoutine->Token()).Forget();
}

Engine::Task<void> PopupBlurBackgroundManager::CaptureRoutine(Engine::LifetimeToken routine)
{
    co_await Engine::BindLifetime(Token());
    capturing = true;
    if (Engine::UIImage* image = blurImage.Get()) {
        // The image may still show an earlier popup's picture; switched off, it stays out of the
        // frame being captured.
        image->SetEnabled(false);
    }
    if (Engine::UIBlur* source = blurImageSource.Get()) {
        source->SetEnabled(true);
    }
    // The source captures when this frame is drawn.
    co_await Engine::EndOfFrame();
    capturing = false;
    if (Engine::UIBlur* source = blurImageSource.Get()) {
        source->SetEnabled(false);
    }
    if (Engine::UIImage* image = blurImage.Get()) {
        image->SetEnabled(true);
    }
    // Fired last because listeners hide the presenter underneath: it has to be drawn for the
    // capture, and the image has to cover its place before it goes.
    signalBus->Fire<Signals::PopupBlurBgShowedSignal>();
}

void PopupBlurBackgroundManager::RegisterType()
{
    // These strings are the names templates use. Fields a template leaves unset are filled by
    // FindParts during Init.
    Engine::ComponentType<PopupBlurBackgroundManager>("PopupBlurBackgroundManager")
        .Field("blurImage", &PopupBlurBackgroundManager::blurImage)
        .Field("btnClose", &PopupBlurBackgroundManager::btnClose)
        .Field("blurImageSource", &PopupBlurBackgroundManager::blurImageSource);
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
