#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/reactive/Disposable.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/queueaction/IGameQueueAction.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// Keeps the queued actions in one ordered list per location (a screen's ScreenId, "" for "no screen shown") and
// runs a list while its screen is the top one (CurrentActiveScreen):
//   - Each change of the top, and an add to the current location's list while no run is scheduled, schedules a
//     run of the current location's list at the end of the next frame (every change schedules its own run).
//   - A run walks the list from its head and starts the first action that is filed for the current location and
//     whose named predecessors (dependActions) have all completed; it stops at an action still waiting out its
//     delay, and starts at most one action. A started action leaves its list; when it completes, the list is
//     walked again at once. So one action of a list runs at a time, in list order.
//   - An id counts as not completed while an action carrying it is queued or running, at any location; an id
//     never added counts as completed.
//   - A screen that closes, or whose view is destroyed, drops its list, and a scene switch drops the lists of
//     the scene being left: the dropped actions are disposed without running, their ids no longer count, and a
//     run or a completion that comes later for that list does nothing. So nothing queued for a screen calls into
//     it once it has closed. A screen that is only hidden under another keeps its list, which waits.
// Adding an action whose id is already in that list replaces the queued one (which is disposed without running)
// and returns false. The head of a list is never removed or moved by Remove or UpdateIndexInQueue.
//
// One per container (GameQueueActionInstaller); Instance() is the last one made that is still alive. Main thread
// only; completions re-enter the walk synchronously from inside the finishing action's callbacks.
class GameQueueActionServices : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Managers::IScreenManager, Engine::SignalBus>;
    using Interfaces = Engine::Interfaces<Engine::IDisposable>;
    using IScreenPresenter = BaseScreen::Presenter::IScreenPresenter;
    using ActionList = std::vector<std::shared_ptr<IGameQueueAction>>;

    GameQueueActionServices(std::shared_ptr<Managers::IScreenManager> screenManager,
                            std::shared_ptr<Engine::SignalBus> signalBus);
    ~GameQueueActionServices() override;
    GameQueueActionServices(const GameQueueActionServices&) = delete;
    GameQueueActionServices& operator=(const GameQueueActionServices&) = delete;

    static GameQueueActionServices* Instance();

    // Files `action` in the list of `location`, at `index` when 0 <= index < the list's length, else at the end.
    // An action with the same id already in that list is replaced: the new one takes its place when `index` is
    // negative or that place, else goes to `index`; then false, and no run is scheduled.
    bool Insert(const std::string& location, std::shared_ptr<IGameQueueAction> action, int index = -1);
    // Insert at the end of the action's own location.
    bool Append(std::shared_ptr<IGameQueueAction> action);
    // Insert at the end of `location`'s list (which then runs it only while its own location is on top).
    bool Append(const std::string& location, std::shared_ptr<IGameQueueAction> action);
    // Takes the first action with the same id out of its location's list, unless it is the head; true when it did.
    // The action is not disposed and its id no longer counts until it is filed again.
    bool Remove(const IGameQueueAction& action);
    // Moves a queued action (not the head) to `index`, or to the end when `index` is past the list.
    void UpdateIndexInQueue(const std::shared_ptr<IGameQueueAction>& action, int index);

    // Follows the top screen (run for every change of CurrentActiveScreen, and by Insert).
    void OnStartAtLocation(const std::shared_ptr<IScreenPresenter>& screen);
    // Starts the next action of `list` that may run now.
    void Dequeue(const std::shared_ptr<ActionList>& list);
    bool CheckAllDependActionComplete(const IGameQueueAction& action) const;

    // The ScreenId of the current top, "" while no screen is shown.
    const std::string& CurrentLocation() const { return curLocation; }
    // A run of the current location's list is scheduled or under way.
    bool IsDequeuing() const { return isDequeuing; }
    // The actions queued at `location`, in order (none for a location without a list).
    ActionList QueueActions(const std::string& location) const;
    // An action carrying `actionId` is queued or running.
    bool IsUncompleted(const std::string& actionId) const { return trackUnCompleteActions.contains(actionId); }

    // Disposes the queued actions and stops following the screens.
    void Dispose() override;

private:
    static void Put(ActionList& list, std::shared_ptr<IGameQueueAction> action, int index);
    void Start(const std::shared_ptr<ActionList>& list, const std::shared_ptr<IGameQueueAction>& action);
    Engine::Task<void> DequeueAtEndOfNextFrame(std::weak_ptr<ActionList> list);
    void Track(const std::string& actionId);
    void Untrack(const std::string& actionId);
    void DropLocation(const std::string& location);
    void DropScene(const std::string& sceneName);
    void DropAll();

    std::shared_ptr<Managers::IScreenManager> screenManager;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::unordered_map<std::string, std::shared_ptr<ActionList>> queueActions;
    // Per id, the number of queued and running actions that carry it.
    std::unordered_map<std::string, int> trackUnCompleteActions;
    // Started actions, held until they complete (their lists no longer hold them).
    std::unordered_set<std::shared_ptr<IGameQueueAction>> running;
    bool isDequeuing = false;
    std::string curLocation;

    Engine::Disposable activeScreenSubscription;
    std::vector<Engine::ScopedSignalSubscription> subscriptions;
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
