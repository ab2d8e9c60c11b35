/*
 * Ties waiting code to a cancel request through one shared state: Register stores a callback under
 * an id, and Cancel sets the flag, then runs what was stored.
 */
#include "engine/async/CancellationTokenSource.h"

#include <algorithm>

namespace Engine {

ScopedRegistration CancellationToken::Register(std::function<void()> callback) const
{
    if (!state || !callback) {
        return {};
    }
    if (state->requested) {
        callback();
        return {};
    }
    const uint64_t id = state->nextId++;
    state->callbacks.emplace_back(id, std::move(callback));
    // Weak, so a registration that outlives the source and its tokens does nothing when removed.
    std::weak_ptr<Detail::CancellationState> weak = state;
    return ScopedRegistration([weak, id] {
        if (auto live = weak.lock()) {
            std::erase_if(live->callbacks, [id](const auto& entry) { return entry.first == id; });
        }
    });
}

void CancellationTokenSource::Cancel()
{
    if (state->requested) {
        return;
    }
    // Set before any callback runs, so a nested Cancel returns at once.
    state->requested = true;
    // A callback may drop registrations (its own included): run a copy.
    auto callbacks = std::move(state->callbacks);
    state->callbacks.clear();
    for (auto& [id, callback] : callbacks) {
        callback();
    }
}

} // namespace Engine
