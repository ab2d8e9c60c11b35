#pragma once

#include "framework/screenflow/presenter/BaseScreenPresenter.h"

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// The presenters of popups, with and without a model: BasePopupPresenter<TView> and
// BasePopupPresenter<TView, TModel>. A popup runs the screen's machine (BaseScreenPresenter.h) and also fires
// PopupShowedSignal right after ScreenShowSignal, and PopupHiddenSignal when it closes (before its outro) and
// when it is hidden. Showing a popup leaves the presenter under it open (only the blurred capture behind a
// blurred popup hides it). A popup class declares its attribute as
//     static constexpr PopupInfoAttribute PopupInfo{"WinPopupView", true, false};
template <class TView, class TModel = NoModel> class BasePopupPresenter;

template <class TView> class BasePopupPresenter<TView, NoModel> : public BaseScreenPresenter<TView> {
public:
    using BaseScreenPresenter<TView>::BaseScreenPresenter;

    Engine::Task<void> OpenViewAsync() override { return this->RunOpen(true); }
    Engine::Task<void> CloseViewAsync() override { return this->RunClose(true); }
    void HideView() override { this->RunHide(true); }
};

// A popup with a model: OpenView(model) keeps the model and opens; the popup is bound with BindData(model)
// before anything else of the open (before the status test, so also when it is already open, and before the
// intro). BindData() is empty.
template <class TView, class TModel>
class BasePopupPresenter : public BasePopupPresenter<TView>, public IScreenPresenterWithModel<TModel> {
public:
    using Inject = Engine::Inject<Engine::SignalBus, ILogService>;

    Engine::Task<void> OpenViewAsync() override;
    void BindData() final {}
    Engine::Task<void> OpenView(std::shared_ptr<TModel> model) final;
    virtual void BindData(TModel& model) = 0;

protected:
    BasePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logService)
        : BasePopupPresenter<TView>(std::move(signalBus)), logService(std::move(logService))
    {
    }

    std::shared_ptr<ILogService> logService;
    std::shared_ptr<TModel> Model;
};

template <class TView, class TModel> Engine::Task<void> BasePopupPresenter<TView, TModel>::OpenViewAsync()
{
    co_await Engine::BindLifetime(this->PresenterToken());
    if (Model) {
        BindData(*Model);
    } else {
        logService->Warning(ScreenPresenterClass::ClassNameOf(*this) + " don't have Model!!!");
    }
    co_await BasePopupPresenter<TView>::OpenViewAsync();
}

template <class TView, class TModel>
Engine::Task<void> BasePopupPresenter<TView, TModel>::OpenView(std::shared_ptr<TModel> model)
{
    co_await Engine::BindLifetime(this->PresenterToken());
    if (model) {
        Model = std::move(model);
    }
    co_await this->OpenViewAsync();
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
