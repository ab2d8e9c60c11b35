/*
 * Builds actions, files them with the queue services and hands them back. Filing starts nothing
 * within the call: the services wait for the end of the next frame, so a delay or predecessors set
 * on the returned action in the same frame still count.
 */
#include "framework/screenflow/queueaction/GameQueueActionContext.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

GameQueueActionContext::GameQueueActionContext(std::shared_ptr<GameQueueActionServices> services,
                                               std::shared_ptr<Managers::IScreenManager> manager)
    : gameQueueActionServices(std::move(services)), screenManager(std::move(manager))
{
}

std::shared_ptr<PlayTimelineQueueAction>
GameQueueActionContext::AddTimelineToQueueAction(Engine::PlayableDirector& timeline, std::string actionId,
                                                 std::string location)
{
    auto action = std::make_shared<PlayTimelineQueueAction>(std::move(actionId), std::move(location), timeline);
    // The result can be ignored: for a non-null action, false means only that it replaced a queued
    // one with the same id.
    gameQueueActionServices->Append(action);
    return action;
}

std::shared_ptr<PlayTweenQueueAction>
GameQueueActionContext::AddTweenToQueueAction(Engine::Tween tween, std::string actionId, std::string location)
{
    auto action = std::make_shared<PlayTweenQueueAction>(std::move(actionId), std::move(location), std::move(tween));
    gameQueueActionServices->Append(action);
    return action;
}

std::shared_ptr<BaseQueueAction> GameQueueActionContext::AddCommonActionToQueueAction(Callback action,
                                                                                      std::string actionId,
                                                                                      std::string location,
                                                                                      bool autoHandleComplete)
{
    auto queued = std::make_shared<BaseQueueAction>(std::move(actionId), std::move(location));
    // The handler gets its shared_ptr from `started`; capturing `queued` would make the action own
    // itself through its own event.
    queued->OnStart().Add([action = std::move(action), autoHandleComplete](IGameQueueAction& started) {
        if (action) {
            action(started.shared_from_this());
        }
        // Not reached when the callback throws, so the action then stays uncompleted.
        if (autoHandleComplete) {
            started.Complete();
        }
    });
    gameQueueActionServices->Append(queued);
    return queued;
}

std::string GameQueueActionContext::GetCurrentLocation(const std::string& location) const
{
    if (!location.empty()) {
        return location;
    }
    // Used by the screen actions only; the other Add methods file an empty location as it is.
    const auto& top = screenManager->CurrentActiveScreen().Value();
    return top ? top->ScreenId() : std::string();
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
