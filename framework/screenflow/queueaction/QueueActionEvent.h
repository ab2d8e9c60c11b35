#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

class IGameQueueAction;

// One of a queued action's events (OnExecute, OnStart, OnComplete): handlers that take the action, added and
// removed by the id Add returns. Invoke runs the handlers present when it starts, in the order they were added,
// also those removed or cleared while it runs; a handler that throws is written to the log and the others still
// run, so one failing handler cannot keep the queue's own handlers from running. Main thread only.
class QueueActionEvent {
public:
    using Handler = std::function<void(IGameQueueAction&)>;
    using HandlerId = uint64_t;

    HandlerId Add(Handler handler);
    // True when the handler was there.
    bool Remove(HandlerId id);
    void Clear() { handlers.clear(); }
    size_t Count() const { return handlers.size(); }
    void Invoke(IGameQueueAction& action) const;

private:
    std::vector<std::pair<HandlerId, Handler>> handlers;
    HandlerId nextId = 1;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
