/*
 * Takes one action from Execute through its start to Complete, raising an event at each step.
 * Execute calls RunAction directly, or leaves that to a coroutine while a positive delay passes;
 * both ways lead to the virtual Action. Complete ends in Dispose, which also ends the lifetime
 * that the waiting coroutine is bound to.
 */
#include "framework/screenflow/queueaction/BaseQueueAction.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

BaseQueueAction::BaseQueueAction(std::string actionId, std::string location)
{
    data.actionId = std::move(actionId);
    data.location = std::move(location);
}

void BaseQueueAction::Execute()
{
    // An action that no shared_ptr holds gives null here instead of an exception, and can still
    // run without a delay. Otherwise this reference keeps the action alive if a handler drops it.
    const std::shared_ptr<IGameQueueAction> keep = weak_from_this().lock();
    onExecute.Invoke(*this);
    data.isExecuting = true;
    if (data.delay > 0) {
        if (!keep) {
            throw Engine::InvalidOperationException("The queued action '" + data.actionId +
                                                    "' is not held by a std::shared_ptr, so it cannot wait");
        }
        ActionAfterDelay(std::static_pointer_cast<BaseQueueAction>(keep), data.delay).Forget();
        return;
    }
    RunAction();
}

// Static, with the action passed as a shared_ptr: the coroutine itself holds `self`, so the
// members are still there after the wait.
Engine::Task<void> BaseQueueAction::ActionAfterDelay(std::shared_ptr<BaseQueueAction> self, double seconds)
{
    co_await Engine::BindLifetime(self->ActionToken());
    co_await Engine::Delay(seconds);
    self->RunAction();
}

void BaseQueueAction::RunAction()
{
    try {
        Action();
    } catch (...) {
        Engine::Log::Exception(std::current_exception());
    }
}

void BaseQueueAction::Action()
{
    onStart.Invoke(*this);
}

void BaseQueueAction::Complete()
{
    // A handler may drop the last other holder of this action.
    const std::shared_ptr<IGameQueueAction> keep = weak_from_this().lock();
    onComplete.Invoke(*this);
    Dispose();
}

void BaseQueueAction::Dispose()
{
    data.isExecuting = false;
    onExecute.Clear();
    onStart.Clear();
    onComplete.Clear();
    lifetime.End();
}

IGameQueueAction& BaseQueueAction::SetState(std::any state)
{
    data.state = std::move(state);
    return *this;
}

IGameQueueAction& BaseQueueAction::SetDelay(float time)
{
    data.delay = time;
    return *this;
}

IGameQueueAction& BaseQueueAction::SetDependActions(std::vector<std::string> dependActions)
{
    data.dependActions = std::move(dependActions);
    return *this;
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
