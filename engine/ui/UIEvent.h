#pragma once

#include "engine/core/Lifetime.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A widget's event (a button's click, a slider's value change): listeners are added and
// removed by the id AddListener returns, or all at once. Listeners run in the order they were
// added; one added while the event runs waits for the next Invoke, one removed while it runs is
// skipped. A listener added with an owner's lifetime token is dropped once that owner is gone,
// so it never runs on a destroyed object. Main thread only.
template <class... Args> class UIEvent {
public:
    using ListenerId = uint64_t;
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    // A copy (a cloned widget) starts without listeners: they belong to the original's owners.
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    ListenerId AddListener(Listener listener, LifetimeToken owner = {})
    {
        ListenerId id = nextId++;
        entries.push_back({id, std::make_shared<Listener>(std::move(listener)), std::move(owner)});
        return id;
    }
    // False when no listener has this id (already removed, or never added).
    bool RemoveListener(ListenerId id)
    {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end()) {
            return false;
        }
        entries.erase(it);
        return true;
    }
    void RemoveAllListeners() { entries.clear(); }
    // Listeners whose owner is still alive.
    int ListenerCount() const
    {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.owner.IsAlive(); }));
    }

    void Invoke(Args... args)
    {
        std::erase_if(entries, [](const Entry& e) { return e.owner.IsEnded(); });
        auto snapshot = entries;
        for (const Entry& e : snapshot) {
            bool present = std::any_of(entries.begin(), entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (present && e.owner.IsAlive()) {
                (*e.listener)(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
        LifetimeToken owner;
    };
    std::vector<Entry> entries;
    ListenerId nextId = 1;
};

} // namespace Engine
