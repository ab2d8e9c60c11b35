#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/update/IFixedUpdate.h"
#include "game/gameplay/update/IUpdate.h"

#include <vector>

namespace GamePlay {

// The game scene's dispatcher of per-frame and per-step work (one per game scene, bound by its
// installer). Registered objects get OnUpdate once per rendered frame and OnFixedUpdate once per
// physics step, in the order of their first registration, unless IsPause.
//
// Entries are weak handles: an object destroyed while registered is skipped from then on and dropped
// between passes, never called. An object registered during a pass joins from the next pass of that
// list; one deregistered during a pass is not called again. An exception thrown by a hook ends that
// pass (the engine logs it); the next pass starts again from the first entry.
class UpdateManager : public Engine::Component {
public:
    UpdateManager() = default;
    UpdateManager(const UpdateManager&) = delete;

    // Appends `update` unless it is listed already. The object must be an engine object (a component).
    void RegisterUpdate(IUpdate& update);
    void RegisterFixedUpdate(IFixedUpdate& fixedUpdate);
    // Removes it when listed; otherwise nothing.
    void DeregisterUpdate(IUpdate& update);
    void DeregisterFixedUpdate(IFixedUpdate& fixedUpdate);

    // While true nothing is dispatched. False at creation.
    bool IsPause() const { return isPause; }
    void SetIsPause(bool value) { isPause = value; }

    // Live entries, in dispatch order (tests and tools).
    std::vector<IUpdate*> ListUpdate() const;
    std::vector<IFixedUpdate*> ListFixedUpdate() const;

    void Update() override;
    void FixedUpdate() override;

private:
    template <class T> struct List {
        std::vector<Engine::Handle<T>> entries;
        int walking = 0;
        bool dirty = false;
    };

    template <class T> static void Register(List<T>& list, T& item);
    template <class T> static void Deregister(List<T>& list, T& item);
    template <class T, class F> static void Walk(List<T>& list, F call);
    template <class T> static std::vector<T*> Live(const List<T>& list);

    List<IUpdate> listUpdate;
    List<IFixedUpdate> listFixedUpdate;
    bool isPause = false;
};

} // namespace GamePlay
