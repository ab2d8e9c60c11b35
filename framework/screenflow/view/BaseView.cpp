/*
 * Shows and hides a view through one canvas group, runs its transitions through a component on the
 * same object, and reports the stages through callback lists. Awake has to come first: it fills in
 * the group, the transition and the rect transform that the other methods work on. Open and Close
 * are coroutines that wait for the transition's task before they invoke their callbacks, while
 * Hide only changes the alpha and invokes none.
 */
#include "framework/screenflow/view/BaseView.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/screenflow/view/UIScreenTransition.h"

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View {

Engine::RectTransform* BaseView::RectTransform() const
{
    return rectTransform.Get();
}

Engine::CanvasGroup* BaseView::ViewRoot() const
{
    return viewRoot.Get();
}

void BaseView::SetViewRoot(Engine::CanvasGroup* value)
{
    viewRoot = Engine::Handle<Engine::CanvasGroup>(value);
}

Utilities::UIStuff::UIScreenTransition* BaseView::ScreenTransition() const
{
    return screenTransition.Get();
}

void BaseView::Awake()
{
    // Goes through the virtual accessors, so a derived view that overrides them can supply its own
    // group and none is added.
    if (ViewRoot() == nullptr) {
        SetViewRoot(&gameObject().GetOrAddComponent<Engine::CanvasGroup>());
    }
    if (!screenTransition) {
        screenTransition = Engine::Handle<Utilities::UIStuff::UIScreenTransition>(
            GetComponent<Utilities::UIStuff::UIScreenTransition>());
        if (!screenTransition) {
            Engine::Log::Error("Can not find UIScreenTransition component in " + Name() + " screen");
        }
    }
    rectTransform = Engine::Handle<Engine::RectTransform>(Engine::RectTransform::Of(gameObject()));
    UpdateAlpha(0);
    AwakeViewEvent();
    // Set last, so IsReadyToUse stays false while AwakeViewEvent is still running.
    isReadyToUse = true;
}

void BaseView::Start()
{
    StartViewEvent();
}

void BaseView::OnDestroy()
{
    OnDestroyViewEvent();
    viewDidDestroy.Invoke();
}

void BaseView::UpdateAlpha(float value)
{
    if (Engine::CanvasGroup* group = ViewRoot()) {
        group->SetAlpha(value);
        // At 0.5, for example, the view is half visible but touches pass through it.
        group->SetBlocksRaycasts(value >= 1);
    }
}

Engine::Task<void> BaseView::Open()
{
    co_await Engine::BindLifetime(Token());
    // Comes before the intro, which would otherwise play unseen at alpha 0.
    UpdateAlpha(1);
    Utilities::UIStuff::UIScreenTransition& transition = screenTransition.Checked();
    co_await transition.PlayIntroAnim();
    Engine::Log::Message("open screen view " + Name());
    viewDidOpen.Invoke();
}

Engine::Task<void> BaseView::Close()
{
    co_await Engine::BindLifetime(Token());
    Utilities::UIStuff::UIScreenTransition& transition = screenTransition.Checked();
    co_await transition.PlayOutroAnim();
    Engine::Log::Message("Close screen view " + Name());
    // Waits for the outro for the same reason, and precedes the callback so that its listeners
    // find the view already hidden.
    UpdateAlpha(0);
    viewDidClose.Invoke();
}

void BaseView::Hide()
{
    UpdateAlpha(0);
}

void BaseView::DestroySelf()
{
    Engine::Destroy(gameObject());
}

void BaseView::RegisterType()
{
    Engine::ComponentType<BaseView> type("BaseView");
    RegisterViewFields(type);
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View
