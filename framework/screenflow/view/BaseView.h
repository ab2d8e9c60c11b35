#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/screenflow/view/IScreenView.h"
#include "framework/screenflow/view/UIScreenTransition.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View {

// The component on the root object of every screen and popup layout. Its canvas group (`viewRoot`, or the one on
// its object, added when there is none) shows and hides the whole view: a view wakes up transparent and lets
// touches through, Open makes it visible and interactive before its intro plays, Close hides it after its outro,
// Hide at once. Touches reach it only while it is fully shown. The intro and outro come from the
// UIScreenTransition on its object (`screenTransition`); a view without one logs an error when it wakes and its
// first Open or Close fails inside the task.
//
// A view of a game screen derives from it, adds the references its presenter uses, and registers itself:
//     class HomeScreenView : public BaseView {
//     public:
//         Engine::Button* BtnPlay() const { return btnPlay.Get(); }
//         static void RegisterType()
//         {
//             Engine::ComponentType<HomeScreenView> type("HomeScreenView");
//             RegisterViewFields(type);
//             type.Field("btnPlay", &HomeScreenView::btnPlay);
//         }
//     private:
//         Engine::Handle<Engine::Button> btnPlay;
//     };
// It keeps to the three empty hooks (AwakeViewEvent, StartViewEvent, OnDestroyViewEvent) instead of the
// component callbacks, which the view needs for itself.
class BaseView : public Engine::Component, public IScreenView {
public:
    BaseView() = default;
    BaseView(const BaseView&) = delete;

    Engine::RectTransform* RectTransform() const override;
    bool IsReadyToUse() const override { return isReadyToUse; }
    Engine::Task<void> Open() override;
    Engine::Task<void> Close() override;
    void Hide() final;
    void DestroySelf() final;

    Engine::CallbackList<>& ViewDidClose() override { return viewDidClose; }
    Engine::CallbackList<>& ViewDidOpen() override { return viewDidOpen; }
    Engine::CallbackList<>& ViewDidDestroy() override { return viewDidDestroy; }

    void Awake() final;
    void Start() final;
    void OnDestroy() final;

    // Registers BaseView for templates (a view without references of its own): "viewRoot", "screenTransition".
    static void RegisterType();

protected:
    virtual Engine::CanvasGroup* ViewRoot() const;
    virtual void SetViewRoot(Engine::CanvasGroup* value);
    Utilities::UIStuff::UIScreenTransition* ScreenTransition() const;

    virtual void AwakeViewEvent() {}
    virtual void StartViewEvent() {}
    virtual void OnDestroyViewEvent() {}

    // Alpha of the view's canvas group; it takes touches exactly when `value` is at least 1.
    void UpdateAlpha(float value);

    // BaseView's fields, for the registration of a derived view.
    template <class TType> static void RegisterViewFields(TType& type)
    {
        type.Field("viewRoot", &BaseView::viewRoot).Field("screenTransition", &BaseView::screenTransition);
    }

private:
    Engine::Handle<Engine::CanvasGroup> viewRoot;
    Engine::Handle<Utilities::UIStuff::UIScreenTransition> screenTransition;
    Engine::CallbackList<> viewDidClose;
    Engine::CallbackList<> viewDidOpen;
    Engine::CallbackList<> viewDidDestroy;
    Engine::Handle<Engine::RectTransform> rectTransform;
    bool isReadyToUse = false;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View
