#include "framework/screenflow/queueaction/PlayTweenQueueAction.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

PlayTweenQueueAction::PlayTweenQueueAction(std::string actionId, std::string location, Engine::Tween tween)
    : BaseQueueAction(std::move(actionId), std::move(location)), _tween(std::move(tween))
{
    _tween.Pause();
}

void PlayTweenQueueAction::Execute()
{
    // The tween holds its callbacks for as long as it lives; a weak reference keeps it from holding the action.
    std::weak_ptr<IGameQueueAction> self = weak_from_this();
    auto complete = [self] {
        if (auto action = self.lock()) {
            action->Complete();
        }
    };
    _tween.OnComplete(complete).OnKill(complete);
    BaseQueueAction::Execute();
}

void PlayTweenQueueAction::Action()
{
    BaseQueueAction::Action();
    _tween.Play();
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
