#pragma once

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/IScreenPresenterWithModel.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"
#include "framework/screenflow/presenter/ScreenStatus.h"
#include "framework/screenflow/queueaction/BaseQueueAction.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// Opens a screen or popup through the screen manager when it starts, and completes once the presenter is no
// longer open (closed or hidden), checked once per frame. A presenter whose view is gone (its scene ended) counts
// as no longer open, so the wait ends with it. ShowPopupQueueAction<TPresenter, TModel> opens with the model kept
// in `state` (a std::shared_ptr<TModel>; an empty state opens without a new model); a state of another type fails
// the open with InvalidCastException, and the action never completes. When the manager has no such presenter
// (it logs that the screen does not exist) the action completes at once, so its list goes on.
template <class TPresenter, class TModel = BaseScreen::Presenter::NoModel>
class ShowPopupQueueAction : public BaseQueueAction {
public:
    ShowPopupQueueAction(std::string actionId, std::string location,
                         std::shared_ptr<Managers::IScreenManager> screenManager)
        : BaseQueueAction(std::move(actionId), std::move(location)), screenManager(std::move(screenManager))
    {
    }

protected:
    void Action() override
    {
        BaseQueueAction::Action();
        OpenAndWait(this->template SharedAs<ShowPopupQueueAction>()).Forget();
    }

private:
    static constexpr bool WithModel = !std::is_same_v<TModel, BaseScreen::Presenter::NoModel>;

    static Engine::Task<void> OpenAndWait(std::shared_ptr<ShowPopupQueueAction> self)
    {
        co_await Engine::BindLifetime(self->ActionToken());
        std::shared_ptr<TPresenter> presenter = co_await self->Open();
        if (presenter) {
            // Named before the wait: GCC 12 destroys a lambda temporary that holds a std::shared_ptr twice when it
            // is made inside a co_await expression.
            std::function<bool()> shut = [presenter] {
                return presenter->GetScreenStatus() != BaseScreen::Presenter::ScreenStatus::Opened ||
                       presenter->CurrentTransform() == nullptr;
            };
            co_await Engine::WaitUntil(shut);
        }
        self->Complete();
    }

    Engine::Task<std::shared_ptr<TPresenter>> Open() const
    {
        if constexpr (WithModel) {
            return screenManager->template OpenScreen<TPresenter, TModel>(Model());
        } else {
            return screenManager->template OpenScreen<TPresenter>();
        }
    }

    std::shared_ptr<TModel> Model() const
    {
        const std::any& value = this->state();
        if (!value.has_value()) {
            return nullptr;
        }
        if (const auto* model = std::any_cast<std::shared_ptr<TModel>>(&value)) {
            return *model;
        }
        throw Engine::InvalidCastException("The queued action '" + this->actionId() + "' cannot open " +
                                           BaseScreen::Presenter::ScreenPresenterClass::Of<TPresenter>().Name() +
                                           ": its state is not its model");
    }

    std::shared_ptr<Managers::IScreenManager> screenManager;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
