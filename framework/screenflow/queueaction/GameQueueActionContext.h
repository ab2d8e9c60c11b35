#pragma once

#include "engine/di/Inject.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/tween/Tween.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"
#include "framework/screenflow/queueaction/BaseQueueAction.h"
#include "framework/screenflow/queueaction/GameQueueActionServices.h"
#include "framework/screenflow/queueaction/PlayTimelineQueueAction.h"
#include "framework/screenflow/queueaction/PlayTweenQueueAction.h"
#include "framework/screenflow/queueaction/ShowPopupQueueAction.h"

#include <functional>
#include <memory>
#include <string>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// The front through which callers queue presentation steps: each Add builds the action, files it at the end of
// its location's list (GameQueueActionServices::Append) and returns it, so that it can be given a delay,
// predecessors or a state, or be completed by its owner:
//
//     context->AddScreenToQueueAction<NotificationPopupPresenter, NotificationPopupModel>(model)->SetDelay(0.5f);
//     context->AddCommonActionToQueueAction([](auto) { ... }, "GiveReward", "HomeScene/HomeScreenView")
//         ->SetDependActions({"ShowScreen_NotificationPopupPresenter"});
//
// Main thread only.
class GameQueueActionContext {
public:
    using Inject = Engine::Inject<GameQueueActionServices, Managers::IScreenManager>;
    // What a callback action runs when it starts; it gets the action, to complete it later when it handles that.
    using Callback = std::function<void(std::shared_ptr<IGameQueueAction>)>;

    GameQueueActionContext(std::shared_ptr<GameQueueActionServices> gameQueueActionServices,
                           std::shared_ptr<Managers::IScreenManager> screenManager);

    // Opens TPresenter when it starts; completes once it is closed or hidden. An empty id becomes "ShowScreen_"
    // and the presenter's class name; an empty location is the current top's (GetCurrentLocation).
    template <class TPresenter>
    std::shared_ptr<ShowPopupQueueAction<TPresenter>> AddScreenToQueueAction(std::string actionId = "",
                                                                             std::string location = "")
    {
        auto action = std::make_shared<ShowPopupQueueAction<TPresenter>>(ScreenActionId<TPresenter>(actionId),
                                                                         GetCurrentLocation(location), screenManager);
        gameQueueActionServices->Append(action);
        return action;
    }
    // The same, opening with `model` (kept in the action's state).
    template <class TPresenter, class TModel>
    std::shared_ptr<ShowPopupQueueAction<TPresenter, TModel>>
    AddScreenToQueueAction(std::shared_ptr<TModel> model, std::string actionId = "", std::string location = "")
    {
        auto action = std::make_shared<ShowPopupQueueAction<TPresenter, TModel>>(
            ScreenActionId<TPresenter>(actionId), GetCurrentLocation(location), screenManager);
        action->SetState(std::move(model));
        gameQueueActionServices->Append(action);
        return action;
    }
    // Plays `timeline` when it starts; completes when the director stops. Id and location as given.
    std::shared_ptr<PlayTimelineQueueAction> AddTimelineToQueueAction(Engine::PlayableDirector& timeline,
                                                                      std::string actionId, std::string location);
    // Plays `tween` (paused until then) when it starts; completes when it completes or is killed.
    std::shared_ptr<PlayTweenQueueAction> AddTweenToQueueAction(Engine::Tween tween, std::string actionId,
                                                                std::string location);
    // Runs `action` (when set) when it starts; completes right after it when `autoHandleComplete`, else when the
    // callback's owner calls Complete on the action it was given.
    std::shared_ptr<BaseQueueAction> AddCommonActionToQueueAction(Callback action, std::string actionId,
                                                                  std::string location, bool autoHandleComplete = true);

    // `location` when it is not empty, else the ScreenId of the current top screen ("" while none is shown).
    std::string GetCurrentLocation(const std::string& location) const;
    // Moves a queued action (not the head of its list) to `priority` (the end when past the list); returns it.
    template <class T> std::shared_ptr<T> SetPriority(std::shared_ptr<T> action, int priority)
    {
        gameQueueActionServices->UpdateIndexInQueue(action, priority);
        return action;
    }

private:
    template <class TPresenter> static std::string ScreenActionId(std::string actionId)
    {
        if (!actionId.empty()) {
            return actionId;
        }
        return "ShowScreen_" + BaseScreen::Presenter::ScreenPresenterClass::Of<TPresenter>().Name();
    }

    std::shared_ptr<GameQueueActionServices> gameQueueActionServices;
    std::shared_ptr<Managers::IScreenManager> screenManager;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
