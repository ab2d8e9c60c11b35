#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "framework/screenflow/queueaction/IGameQueueAction.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// The queued action every kind derives from, and the callback action itself (the context gives it an OnStart
// handler that runs the callback).
//
// Execute raises OnExecute and marks the action executing; the start (Action) follows at once, or after `delay`
// seconds of game time. Action raises OnStart; a kind then does its work and calls Complete when it is done.
// Complete raises OnComplete and disposes the action. Dispose drops every handler of the three events and ends
// the action's work still waiting (its delay, the waits of the kinds), so a completed, replaced or dropped
// action never starts later. An exception from the work is written to the log and does not reach the caller of
// Execute; such an action simply never completes. Make actions with std::make_shared. Main thread only.
class BaseQueueAction : public IGameQueueAction {
public:
    BaseQueueAction(std::string actionId, std::string location);
    BaseQueueAction(const BaseQueueAction&) = delete;
    BaseQueueAction& operator=(const BaseQueueAction&) = delete;

    const std::string& actionId() const final { return data.actionId; }
    const std::vector<std::string>& dependActions() const final { return data.dependActions; }
    const std::string& location() const final { return data.location; }
    const std::any& state() const final { return data.state; }
    float delay() const final { return data.delay; }
    bool isExecuting() const final { return data.isExecuting; }

    QueueActionEvent& OnExecute() final { return onExecute; }
    QueueActionEvent& OnStart() final { return onStart; }
    QueueActionEvent& OnComplete() final { return onComplete; }

    void Execute() override;
    void Complete() override;
    void Dispose() override;
    IGameQueueAction& SetState(std::any state) final;
    IGameQueueAction& SetDelay(float time) final;
    IGameQueueAction& SetDependActions(std::vector<std::string> dependActions) final;

protected:
    // The start: raises OnStart. A kind raises it first and then does its work.
    virtual void Action();
    // Ends when the action is disposed; the kinds bind their waits to it.
    Engine::LifetimeToken ActionToken() const { return lifetime.Token(); }
    template <class T> std::shared_ptr<T> SharedAs() { return std::static_pointer_cast<T>(shared_from_this()); }

private:
    struct Data {
        std::string actionId;
        std::vector<std::string> dependActions;
        std::string location;
        std::any state;
        float delay = -1;
        bool isExecuting = false;
    };

    static Engine::Task<void> ActionAfterDelay(std::shared_ptr<BaseQueueAction> self, double seconds);
    void RunAction();

    Data data;
    QueueActionEvent onExecute;
    QueueActionEvent onStart;
    QueueActionEvent onComplete;
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
