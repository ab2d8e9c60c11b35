#pragma once

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/root/ILogService.h"
#include "framework/core/utils/ClassInfo.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "framework/screenflow/presenter/IScreenPresenter.h"
#include "framework/screenflow/presenter/IScreenPresenterWithModel.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"
#include "framework/screenflow/signals/PopupHiddenSignal.h"
#include "framework/screenflow/signals/PopupShowedSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenSelfDestroyedSignal.h"
#include "framework/screenflow/signals/ScreenShowSignal.h"
#include "framework/screenflow/view/IScreenView.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// The presenters of screens, with and without a model: BaseScreenPresenter<TView> and
// BaseScreenPresenter<TView, TModel>. Popups derive from BasePopupPresenter (BasePopupPresenter.h).
//
// The status machine (every request is guarded, so a repeated one is ignored; the status changes before any
// animation starts):
//   open    any but Opened  -> Opened     BindData, ScreenShowSignal, the view's intro
//           Opened          -> Opened     BindData only
//   close   any but Closed  -> Closed     the view's outro, ScreenCloseSignal, Dispose
//   hide    any but Hide    -> Hide       the view transparent and inert, Dispose
//   destroy any but Destroyed -> Destroyed  Dispose and the view's object destroyed (when there is a view)
// An open that comes while the outro of a close plays wins: when the outro has ended the view is shown again
// with its intro, and the close goes no further (no ScreenCloseSignal, no Dispose), so the presenter stays open
// and usable.
//
// A screen presenter derives from it, declares its view's asset key, takes its services in its constructor,
// fills its view in BindData and detaches its listeners in Dispose (BindData runs on every open, Dispose after
// every close and hide, so both must be safe to repeat):
//     class HomeScreenPresenter : public BaseScreenPresenter<HomeScreenView> {
//     public:
//         static constexpr ScreenInfoAttribute ScreenInfo{"HomeScreenView"};
//         using Inject = Engine::Inject<Engine::SignalBus, AudioManager>;
//         HomeScreenPresenter(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<AudioManager> audio);
//         void BindData() override { playListener = View->BtnPlay()->OnClick().AddListener(...); }
//         void Dispose() override { View->BtnPlay()->OnClick().RemoveListener(playListener);
//         BaseScreenPresenter::Dispose(); }
//     };
// The container builds it (Inject), then runs InjectBase, which gives the `logger` and calls Initialize; a
// presenter that needs an injected method of its own lists `&BaseScreenPresenter<TView>::InjectBase` first in
// its `InjectInit = Engine::InjectMethods<...>`. The presenter's tasks end with it.
template <class TView, class TModel = NoModel> class BaseScreenPresenter;

template <class TView> class BaseScreenPresenter<TView, NoModel> : public IScreenPresenter {
public:
    using Inject = Engine::Inject<Engine::SignalBus>;

    // The injected method: keeps the log service, then runs Initialize.
    void InjectBase(std::shared_ptr<ILogService> logService)
    {
        logger = std::move(logService);
        Initialize();
    }
    using InjectInit = Engine::InjectMethods<&BaseScreenPresenter::InjectBase>;

    explicit BaseScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus) : signalBus(std::move(signalBus)) {}
    BaseScreenPresenter(const BaseScreenPresenter&) = delete;
    BaseScreenPresenter& operator=(const BaseScreenPresenter&) = delete;

    const std::string& ScreenId() const final { return screenId; }
    bool IsClosePrevious() const override { return isClosePrevious; }
    ScreenStatus GetScreenStatus() const final { return screenStatus; }

    // Attaches the view (InvalidOperationException inside the task for a view of another class); ScreenId and
    // the view's destroy event follow once the view is ready, on the frame loop if it is not ready yet.
    void SetView(MVP::IUIView* viewInstance) final { AttachView(viewInstance).Forget(); }
    void SetViewParent(Engine::Transform* parent) final;
    Engine::Transform* GetViewParent() const final;
    Engine::RectTransform* CurrentTransform() const final;
    int ViewSiblingIndex() const final;
    void SetViewSiblingIndex(int index) final;

    void Initialize() override {}
    void BindData() override = 0;
    Engine::Task<void> OpenViewAsync() override { return RunOpen(false); }
    Engine::Task<void> CloseViewAsync() override { return RunClose(false); }
    void CloseView() override { CloseViewAsync().Forget(); }
    void HideView() override { RunHide(false); }
    void DestroyView() override;
    void OnOverlap() override {}
    void Dispose() override {}

    // The attached view; null until SetView, and once its object is gone.
    Engine::Handle<TView> View;

protected:
    virtual void SetIsClosePrevious(bool value) { isClosePrevious = value; }
    void SetScreenStatus(ScreenStatus value) { screenStatus = value; }
    // Subscribes OnViewDestroyed to the view's destroy event.
    virtual void OnViewReady();
    // Fires ScreenSelfDestroyedSignal with this presenter.
    virtual void OnViewDestroyed();

    // The open, close and hide of the machine above; `popup` adds the popup signals.
    Engine::Task<void> RunOpen(bool popup);
    Engine::Task<void> RunClose(bool popup);
    void RunHide(bool popup);
    // Ends when the presenter goes; its tasks hold it.
    Engine::LifetimeToken PresenterToken() const { return lifetime.Token(); }

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<ILogService> logger;

private:
    Engine::Task<void> AttachView(MVP::IUIView* viewInstance);
    std::shared_ptr<IScreenPresenter> Self() { return weak_from_this().lock(); }
    template <class TSignal> void FireWithSelf()
    {
        TSignal signal;
        signal.ScreenPresenter = Self();
        if (!signal.ScreenPresenter) {
            throw Engine::InvalidOperationException(
                ScreenPresenterClass::ClassNameOf(*this) +
                " is not held by a std::shared_ptr (make presenters with a container)");
        }
        signalBus->Fire(signal);
    }

    std::string screenId;
    bool isClosePrevious = false;
    ScreenStatus screenStatus = ScreenStatus::Closed;
    Engine::CallbackList<>::Connection viewDestroyed;
    Engine::Lifetime lifetime;
};

// A screen presenter with a model: OpenView(model) keeps the model and opens; the screen is bound with
// BindData(model) after its intro has played (also when it was already open). BindData() is empty.
template <class TView, class TModel>
class BaseScreenPresenter : public BaseScreenPresenter<TView>, public IScreenPresenterWithModel<TModel> {
public:
    using Inject = Engine::Inject<Engine::SignalBus, ILogService>;

    Engine::Task<void> OpenViewAsync() override;
    void BindData() final {}
    Engine::Task<void> OpenView(std::shared_ptr<TModel> model) override;
    virtual void BindData(TModel& model) = 0;

protected:
    BaseScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logger)
        : BaseScreenPresenter<TView>(std::move(signalBus)), Logger(std::move(logger))
    {
    }

    std::shared_ptr<ILogService> Logger;
    std::shared_ptr<TModel> Model;
};

// --- The modelless screen

template <class TView> void BaseScreenPresenter<TView, NoModel>::SetViewParent(Engine::Transform* parent)
{
    if (parent == nullptr || parent->IsDestroyed()) {
        logger->LogWithColor("is null", Engine::Color{0, 1, 0, 1});
        return;
    }
    if (Engine::RectTransform* rect = CurrentTransform()) {
        rect->SetParent(parent, true);
    }
}

template <class TView> Engine::Transform* BaseScreenPresenter<TView, NoModel>::GetViewParent() const
{
    Engine::RectTransform* rect = CurrentTransform();
    return rect != nullptr ? rect->Parent() : nullptr;
}

template <class TView> Engine::RectTransform* BaseScreenPresenter<TView, NoModel>::CurrentTransform() const
{
    TView* view = View.Get();
    return view != nullptr ? view->RectTransform() : nullptr;
}

template <class TView> int BaseScreenPresenter<TView, NoModel>::ViewSiblingIndex() const
{
    Engine::RectTransform* rect = CurrentTransform();
    if (rect == nullptr) {
        throw Engine::NullReferenceException(ScreenPresenterClass::ClassNameOf(*this) + " has no view");
    }
    return rect->GetSiblingIndex();
}

template <class TView> void BaseScreenPresenter<TView, NoModel>::SetViewSiblingIndex(int index)
{
    Engine::RectTransform* rect = CurrentTransform();
    if (rect == nullptr) {
        throw Engine::NullReferenceException(ScreenPresenterClass::ClassNameOf(*this) + " has no view");
    }
    rect->SetSiblingIndex(index);
}

template <class TView> void BaseScreenPresenter<TView, NoModel>::DestroyView()
{
    if (screenStatus == ScreenStatus::Destroyed) {
        return;
    }
    screenStatus = ScreenStatus::Destroyed;
    if (TView* view = View.Get()) {
        Dispose();
        view->DestroySelf();
    }
}

template <class TView> void BaseScreenPresenter<TView, NoModel>::OnViewReady()
{
    viewDestroyed = View->ViewDidDestroy().Subscribe([this] { OnViewDestroyed(); });
}

template <class TView> void BaseScreenPresenter<TView, NoModel>::OnViewDestroyed()
{
    if (Self()) {
        FireWithSelf<Signals::ScreenSelfDestroyedSignal>();
    }
}

template <class TView> Engine::Task<void> BaseScreenPresenter<TView, NoModel>::AttachView(MVP::IUIView* viewInstance)
{
    static_assert(std::is_base_of_v<View::IScreenView, TView>, "a screen's view implements IScreenView");
    co_await Engine::BindLifetime(lifetime.Token());
    TView* typed = dynamic_cast<TView*>(viewInstance);
    if (viewInstance != nullptr && typed == nullptr) {
        throw Engine::InvalidOperationException(ScreenPresenterClass::ClassNameOf(*this) + " takes a " +
                                                Utilities::Extension::ClassInfo::Of<TView>().Name() +
                                                ", not another view");
    }
    View = Engine::Handle<TView>(typed);
    screenId = Managers::SceneDirector::CurrentSceneName + "/" + Utilities::Extension::ClassInfo::Of<TView>().Name();
    if (!View->IsReadyToUse()) {
        Engine::Handle<TView> view = View;
        co_await Engine::WaitUntil([view] { return !view || view->IsReadyToUse(); });
        if (!view) {
            co_return;
        }
    }
    OnViewReady();
}

template <class TView> Engine::Task<void> BaseScreenPresenter<TView, NoModel>::RunOpen(bool popup)
{
    co_await Engine::BindLifetime(lifetime.Token());
    BindData();
    if (screenStatus == ScreenStatus::Opened) {
        co_return;
    }
    screenStatus = ScreenStatus::Opened;
    FireWithSelf<Signals::ScreenShowSignal>();
    if (popup) {
        FireWithSelf<Signals::PopupShowedSignal>();
    }
    co_await View->Open();
}

template <class TView> Engine::Task<void> BaseScreenPresenter<TView, NoModel>::RunClose(bool popup)
{
    co_await Engine::BindLifetime(lifetime.Token());
    if (screenStatus == ScreenStatus::Closed) {
        co_return;
    }
    screenStatus = ScreenStatus::Closed;
    if (popup) {
        FireWithSelf<Signals::PopupHiddenSignal>();
    }
    co_await View->Close();
    if (screenStatus == ScreenStatus::Opened) {
        // Opened again while the outro played: the open's intro could not play then, so it plays now.
        co_await View->Open();
        co_return;
    }
    FireWithSelf<Signals::ScreenCloseSignal>();
    Dispose();
}

template <class TView> void BaseScreenPresenter<TView, NoModel>::RunHide(bool popup)
{
    if (screenStatus == ScreenStatus::Hide) {
        return;
    }
    screenStatus = ScreenStatus::Hide;
    View->Hide();
    if (popup) {
        FireWithSelf<Signals::PopupHiddenSignal>();
    }
    Dispose();
}

// --- The screen with a model

template <class TView, class TModel> Engine::Task<void> BaseScreenPresenter<TView, TModel>::OpenViewAsync()
{
    co_await Engine::BindLifetime(this->PresenterToken());
    co_await BaseScreenPresenter<TView>::OpenViewAsync();
    if (Model) {
        BindData(*Model);
    } else {
        Logger->Warning(ScreenPresenterClass::ClassNameOf(*this) + " don't have Model!!!");
    }
}

template <class TView, class TModel>
Engine::Task<void> BaseScreenPresenter<TView, TModel>::OpenView(std::shared_ptr<TModel> model)
{
    co_await Engine::BindLifetime(this->PresenterToken());
    if (model) {
        Model = std::move(model);
    }
    co_await this->OpenViewAsync();
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
