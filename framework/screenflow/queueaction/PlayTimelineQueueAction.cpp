/*
 * Ties the completion of a queued action to a director's stop. Execute subscribes before it runs
 * the base step, so a stop that follows from that step is already heard; Action starts the
 * playback and Dispose drops the subscription.
 */
#include "framework/screenflow/queueaction/PlayTimelineQueueAction.h"

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

PlayTimelineQueueAction::PlayTimelineQueueAction(std::string actionId, std::string location,
                                                 Engine::PlayableDirector& timeline)
    : BaseQueueAction(std::move(actionId), std::move(location)), timeline(timeline)
{
}

void PlayTimelineQueueAction::Execute()
{
    if (Engine::PlayableDirector* director = timeline.Get()) {
        // The callback holds the action weakly, so the director's list does not keep it alive; a
        // stop that arrives after the action is gone does nothing.
        std::weak_ptr<IGameQueueAction> self = weak_from_this();
        stopped = director->Stopped().Subscribe([self](Engine::PlayableDirector&) {
            if (auto action = self.lock()) {
                action->Complete();
            }
        });
    }
    BaseQueueAction::Execute();
}

void PlayTimelineQueueAction::Action()
{
    BaseQueueAction::Action();
    Engine::PlayableDirector* director = timeline.Get();
    // Looked up again here because the director can go away after Execute subscribed.
    if (director == nullptr) {
        throw Engine::NullReferenceException("The queued action '" + actionId() +
                                             "' cannot play its timeline: the director is gone");
    }
    director->Play();
}

void PlayTimelineQueueAction::Dispose()
{
    BaseQueueAction::Dispose();
    stopped.Reset();
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
