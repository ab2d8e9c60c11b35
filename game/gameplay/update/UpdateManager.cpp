/*
 * Keeps two lists of weak handles, one per hook, and serves both with the same templates. Update
 * and FixedUpdate walk their list while the called hooks may register or deregister on it. During
 * a walk entries are therefore only appended or blanked, and the outermost walk erases the empty
 * ones as it ends.
 */
#include "game/gameplay/update/UpdateManager.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace GamePlay {

template <class T> void UpdateManager::Register(List<T>& list, T& item)
{
    Engine::Handle<T> handle(&item);
    if (!handle) {
        // An empty handle has two causes, and the cast tells them apart: a type that is no engine
        // object is a caller's mistake and throws, a destroyed object is ignored.
        if (dynamic_cast<const Engine::Object*>(&item) == nullptr) {
            throw Engine::ArgumentException("Only engine objects (components) can register with UpdateManager");
        }
        return; // already destroyed: nothing to call
    }
    if (std::find(list.entries.begin(), list.entries.end(), handle) == list.entries.end()) {
        list.entries.push_back(handle);
    }
}

template <class T> void UpdateManager::Deregister(List<T>& list, T& item)
{
    Engine::Handle<T> handle(&item);
    auto found = std::find(list.entries.begin(), list.entries.end(), handle);
    if (found == list.entries.end()) {
        return;
    }
    if (list.walking > 0) {
        // Keep the walk's indices: blank the entry and drop it after the pass.
        *found = Engine::Handle<T>();
        list.dirty = true;
    } else {
        list.entries.erase(found);
    }
}

template <class T, class F> void UpdateManager::Walk(List<T>& list, F call)
{
    // The destructor also runs when a hook throws, so `walking` returns to 0. Were it to stay
    // above 0, Deregister would go on blanking entries that no walk erases. In a nested walk the
    // count goes 1, 2, 1, 0, and only the step to 0 erases.
    struct WalkScope {
        List<T>& list;
        explicit WalkScope(List<T>& l) : list(l) { ++list.walking; }
        ~WalkScope()
        {
            if (--list.walking == 0 && list.dirty) {
                std::erase_if(list.entries, [](const Engine::Handle<T>& h) { return !h; });
                list.dirty = false;
            }
        }
    } scope(list);
    // Entries added by the pass itself wait for the next pass.
    const std::size_t count = list.entries.size();
    // Indexing is needed because a push_back from a hook can reallocate the vector and invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        T* item = list.entries[i].Get();
        if (item == nullptr) {
            // This object was destroyed without deregistering, so the walk itself has to ask for
            // the cleanup.
            list.dirty = true;
            continue;
        }
        call(*item);
    }
}

template <class T> std::vector<T*> UpdateManager::Live(const List<T>& list)
{
    std::vector<T*> result;
    for (const auto& handle : list.entries) {
        if (T* item = handle.Get()) {
            result.push_back(item);
        }
    }
    return result;
}

void UpdateManager::RegisterUpdate(IUpdate& update)
{
    Register(listUpdate, update);
}

void UpdateManager::RegisterFixedUpdate(IFixedUpdate& fixedUpdate)
{
    Register(listFixedUpdate, fixedUpdate);
}

void UpdateManager::DeregisterUpdate(IUpdate& update)
{
    Deregister(listUpdate, update);
}

void UpdateManager::DeregisterFixedUpdate(IFixedUpdate& fixedUpdate)
{
    Deregister(listFixedUpdate, fixedUpdate);
}

std::vector<IUpdate*> UpdateManager::ListUpdate() const
{
    return Live(listUpdate);
}

std::vector<IFixedUpdate*> UpdateManager::ListFixedUpdate() const
{
    return Live(listFixedUpdate);
}

void UpdateManager::Update()
{
    // Read once per pass: a hook that sets the pause does not stop the pass it runs in, only later
    // ones.
    if (isPause) {
        return;
    }
    Walk(listUpdate, [](IUpdate& item) { item.OnUpdate(); });
}

void UpdateManager::FixedUpdate()
{
    if (isPause) {
        return;
    }
    Walk(listFixedUpdate, [](IFixedUpdate& item) { item.OnFixedUpdate(); });
}

} // namespace GamePlay
