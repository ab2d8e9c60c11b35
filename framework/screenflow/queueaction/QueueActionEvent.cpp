/*
 * Keeps handlers in the order they were added and calls them from a copy, so a handler may add or
 * remove entries without disturbing the running call.
 */
#include "framework/screenflow/queueaction/QueueActionEvent.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

QueueActionEvent::HandlerId QueueActionEvent::Add(Handler handler)
{
    // Ids count up and are not reused after Remove or Clear, so an old id cannot remove a later
    // handler.
    const HandlerId id = nextId++;
    handlers.emplace_back(id, std::move(handler));
    return id;
}

bool QueueActionEvent::Remove(HandlerId id)
{
    return std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; }) > 0;
}

void QueueActionEvent::Invoke(IGameQueueAction& action) const
{
    const std::vector<std::pair<HandlerId, Handler>> snapshot = handlers;
    for (const auto& [id, handler] : snapshot) {
        if (!handler) {
            continue;
        }
        try {
            handler(action);
        } catch (...) {
            Engine::Log::Exception(std::current_exception());
        }
    }
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
