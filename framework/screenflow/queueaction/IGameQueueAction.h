#pragma once

#include "engine/di/IDisposable.h"
#include "framework/screenflow/queueaction/QueueActionEvent.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// A deferred presentation step (open a screen or popup, play a timeline or a tween, run a callback) that
// GameQueueActionServices keeps in the ordered list of its location, the ScreenId of the screen that must be on
// top when it runs. Its life:
//   queued     in its list, its id counted as not completed
//   executing  Execute ran (OnExecute); while it waits out its delay it stays in the list and holds back the
//              actions behind it
//   started    OnStart raised (the queue takes it out of its list), its work runs
//   completed  OnComplete raised, then Dispose: handlers dropped, no longer executing
// Actions are held by std::shared_ptr (the context makes them so). Main thread only.
class IGameQueueAction : public Engine::IDisposable, public std::enable_shared_from_this<IGameQueueAction> {
public:
    virtual const std::string& actionId() const = 0;
    // The ids of the actions it waits for; empty for none.
    virtual const std::vector<std::string>& dependActions() const = 0;
    virtual const std::string& location() const = 0;
    // What the action carries; the screen action with a model keeps its model here.
    virtual const std::any& state() const = 0;
    // Seconds between Execute and the start; not positive for none (the default is -1).
    virtual float delay() const = 0;
    virtual bool isExecuting() const = 0;

    virtual QueueActionEvent& OnExecute() = 0;
    virtual QueueActionEvent& OnStart() = 0;
    virtual QueueActionEvent& OnComplete() = 0;

    virtual void Execute() = 0;
    virtual void Complete() = 0;
    // The setters return the action, so that calls chain.
    virtual IGameQueueAction& SetState(std::any state) = 0;
    virtual IGameQueueAction& SetDelay(float time) = 0;
    virtual IGameQueueAction& SetDependActions(std::vector<std::string> dependActions) = 0;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
