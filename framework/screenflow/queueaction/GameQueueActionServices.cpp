/*
 * Feeds queued actions to whichever screen is on top. Insert files an action; a new top screen or
 * a new entry makes OnStartAtLocation schedule a run, which reaches Dequeue to choose an action
 * and Start to hook its events and execute it. The completion handler calls Dequeue again, so a
 * list goes on without another schedule. The map owns the lists, while runs and handlers hold them
 * weakly, so dropping a location cuts them off. The id counts span all locations, which lets an
 * action wait for one queued elsewhere.
 */
#include "framework/screenflow/queueaction/GameQueueActionServices.h"

#include "engine/async/Awaitables.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenSelfDestroyedSignal.h"

#include <algorithm>

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

namespace {

GameQueueActionServices* instance = nullptr;

// Compares objects, not ids: once a started action has left its list, a new one with the same id
// may be queued there, and the first one's completion must not remove it.
bool SameAction(const std::shared_ptr<IGameQueueAction>& entry, const IGameQueueAction& action)
{
    return entry.get() == &action;
}

} // namespace

GameQueueActionServices::GameQueueActionServices(std::shared_ptr<Managers::IScreenManager> manager,
                                                 std::shared_ptr<Engine::SignalBus> bus)
    : screenManager(std::move(manager)), signalBus(std::move(bus))
{
    instance = this;
    subscriptions.push_back(signalBus->SubscribeScoped<Signals::ScreenCloseSignal>([this](const auto& signal) {
        if (signal.ScreenPresenter) {
            DropLocation(signal.ScreenPresenter->ScreenId());
        }
    }));
    subscriptions.push_back(signalBus->SubscribeScoped<Signals::ScreenSelfDestroyedSignal>([this](const auto& signal) {
        if (signal.ScreenPresenter) {
            DropLocation(signal.ScreenPresenter->ScreenId());
        }
    }));
    // Fired before the director names the next scene: CurrentSceneName is still the scene being left.
    subscriptions.push_back(signalBus->SubscribeScoped<Signals::StartLoadingNewSceneSignal>(
        [this] { DropScene(Managers::SceneDirector::CurrentSceneName); }));
    activeScreenSubscription = screenManager->CurrentActiveScreen().Subscribe(
        [this](const std::shared_ptr<IScreenPresenter>& screen) { OnStartAtLocation(screen); });
}

GameQueueActionServices::~GameQueueActionServices()
{
    Dispose();
    // A newer instance may have taken the slot, and the end of an older one must not clear it.
    if (instance == this) {
        instance = nullptr;
    }
}

GameQueueActionServices* GameQueueActionServices::Instance()
{
    return instance;
}

void GameQueueActionServices::Dispose()
{
    // The subscriptions and the lifetime end before the actions are dropped, so nothing raised
    // during the disposal can schedule a run or continue a list.
    activeScreenSubscription.Dispose();
    subscriptions.clear();
    lifetime.End();
    DropAll();
    // Started actions are released, not disposed. One that completes later is ignored through the
    // `owner` check in its handlers.
    running.clear();
    trackUnCompleteActions.clear();
    isDequeuing = false;
}

void GameQueueActionServices::Put(ActionList& list, std::shared_ptr<IGameQueueAction> action, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < list.size()) {
        list.insert(list.begin() + index, std::move(action));
    } else {
        list.push_back(std::move(action));
    }
}

bool GameQueueActionServices::Insert(const std::string& location, std::shared_ptr<IGameQueueAction> action, int index)
{
    if (!action) {
        return false;
    }
    const std::string actionId = action->actionId();
    if (auto it = queueActions.find(location); it != queueActions.end()) {
        ActionList& list = *it->second;
        auto found =
            std::find_if(list.begin(), list.end(), [&](const auto& queued) { return queued->actionId() == actionId; });
        if (found != list.end()) {
            // Held past the overwrite or erase for the comparison below: filing the same object
            // again must not dispose it.
            std::shared_ptr<IGameQueueAction> replaced = *found;
            if (index < 0 || static_cast<size_t>(index) == static_cast<size_t>(found - list.begin())) {
                *found = action;
            } else {
                // `index` applies to the list after the erase: in [a, b, c], a new a at index 2
                // leaves [b, c], 2 is not below the size, and Put appends it, giving [b, c, a].
                list.erase(found);
                Put(list, action, index);
            }
            // The replaced action never runs; its id is carried on by the new one.
            if (replaced != action) {
                replaced->Dispose();
            }
            return false;
        }
        Put(list, action, index);
    } else {
        queueActions.emplace(location, std::make_shared<ActionList>(ActionList{action}));
    }
    Track(actionId);
    // The first of several adds in a frame schedules the run and sets isDequeuing; the later ones
    // just join the list.
    if (location == curLocation && !isDequeuing) {
        OnStartAtLocation(screenManager->CurrentActiveScreen().Value());
    }
    return true;
}

bool GameQueueActionServices::Append(std::shared_ptr<IGameQueueAction> action)
{
    if (!action) {
        return false;
    }
    const std::string location = action->location();
    return Insert(location, std::move(action), -1);
}

bool GameQueueActionServices::Append(const std::string& location, std::shared_ptr<IGameQueueAction> action)
{
    return Insert(location, std::move(action), -1);
}

bool GameQueueActionServices::Remove(const IGameQueueAction& action)
{
    auto it = queueActions.find(action.location());
    if (it == queueActions.end()) {
        return false;
    }
    ActionList& list = *it->second;
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& queued) { return queued->actionId() == action.actionId(); });
    if (found == list.end() || found == list.begin()) {
        return false;
    }
    // Copied first, because the erase may release the last reference to the action that owns the
    // string.
    const std::string actionId = (*found)->actionId();
    list.erase(found);
    Untrack(actionId);
    return true;
}

void GameQueueActionServices::UpdateIndexInQueue(const std::shared_ptr<IGameQueueAction>& action, int index)
{
    if (!action || !Remove(*action)) {
        return;
    }
    // Remove succeeded, so the location's list exists and `at` cannot throw. Remove also took the
    // id off the count, hence the Track after it.
    Put(*queueActions.at(action->location()), action, index);
    Track(action->actionId());
}

void GameQueueActionServices::OnStartAtLocation(const std::shared_ptr<IScreenPresenter>& screen)
{
    curLocation = screen ? screen->ScreenId() : std::string();
    // An earlier run is not cancelled. If it fires for another screen's list, the location test in
    // Dequeue skips the actions that are not for the current top.
    isDequeuing = false;
    auto it = queueActions.find(curLocation);
    if (it == queueActions.end() || it->second->empty()) {
        return;
    }
    isDequeuing = true;
    DequeueAtEndOfNextFrame(it->second).Forget();
}

Engine::Task<void> GameQueueActionServices::DequeueAtEndOfNextFrame(std::weak_ptr<ActionList> list)
{
    co_await Engine::BindLifetime(lifetime.Token());
    co_await Engine::NextFrame();
    co_await Engine::EndOfFrame();
    // A list dropped meanwhile (its screen closed) runs nothing.
    if (std::shared_ptr<ActionList> live = list.lock()) {
        Dequeue(live);
    }
}

void GameQueueActionServices::Dequeue(const std::shared_ptr<ActionList>& list)
{
    if (!list) {
        return;
    }
    if (list->empty()) {
        isDequeuing = false;
        return;
    }
    std::shared_ptr<IGameQueueAction> next;
    for (const auto& action : *list) {
        // An executing action ends the walk, while one that is not eligible is passed over: if A
        // waits for an uncompleted id and B for nothing, [A, B] starts B.
        if (action->isExecuting()) {
            break;
        }
        if (action->location() != curLocation || !CheckAllDependActionComplete(*action)) {
            continue;
        }
        next = action;
        break;
    }
    // Started outside the loop, because an action without a delay raises OnStart inside Execute
    // and is erased from the list, which would invalidate the iteration.
    if (next) {
        Start(list, next);
    }
}

void GameQueueActionServices::Start(const std::shared_ptr<ActionList>& list,
                                    const std::shared_ptr<IGameQueueAction>& action)
{
    // Comes before Execute, which may start and even complete the action before it returns; an
    // insert after that would keep a finished action.
    running.insert(action);
    std::weak_ptr<ActionList> weakList = list;
    Engine::LifetimeToken owner = lifetime.Token();
    action->OnComplete().Add([this, owner, weakList](IGameQueueAction& completed) {
        if (owner.IsEnded()) {
            return;
        }
        // The id is released before the list is walked again, so that actions waiting for it can
        // be chosen in that walk.
        Untrack(completed.actionId());
        std::shared_ptr<ActionList> live = weakList.lock();
        if (live) {
            // The entry can still be listed here, for instance when the action is completed while
            // it waits out its delay.
            std::erase_if(*live, [&](const auto& entry) { return SameAction(entry, completed); });
        }
        std::erase_if(running, [&](const auto& entry) { return SameAction(entry, completed); });
        if (live) {
            // Nests for actions that complete at once: with three such callbacks [A, B, C], A's
            // completion starts B and B's starts C, all in the same frame.
            Dequeue(live);
        }
    });
    action->OnStart().Add([this, owner, weakList](IGameQueueAction& started) {
        if (owner.IsEnded()) {
            return;
        }
        if (std::shared_ptr<ActionList> live = weakList.lock()) {
            std::erase_if(*live, [&](const auto& entry) { return SameAction(entry, started); });
        }
    });
    action->Execute();
}

bool GameQueueActionServices::CheckAllDependActionComplete(const IGameQueueAction& action) const
{
    // Ids count from Insert on, so an action that names its own id would hold itself back.
    return std::none_of(action.dependActions().begin(), action.dependActions().end(),
                        [this](const std::string& id) { return trackUnCompleteActions.contains(id); });
}

GameQueueActionServices::ActionList GameQueueActionServices::QueueActions(const std::string& location) const
{
    auto it = queueActions.find(location);
    return it == queueActions.end() ? ActionList{} : *it->second;
}

void GameQueueActionServices::Track(const std::string& actionId)
{
    ++trackUnCompleteActions[actionId];
}

void GameQueueActionServices::Untrack(const std::string& actionId)
{
    // Erased at zero because the lookups test only for presence. With one action running and
    // another queued under the same id the count is 2, and the id stays uncompleted until both are
    // done.
    if (auto it = trackUnCompleteActions.find(actionId); it != trackUnCompleteActions.end() && --it->second <= 0) {
        trackUnCompleteActions.erase(it);
    }
}

void GameQueueActionServices::DropLocation(const std::string& location)
{
    // The empty key is the list for no screen shown, which no closing screen owns.
    if (location.empty()) {
        return;
    }
    auto it = queueActions.find(location);
    if (it == queueActions.end()) {
        return;
    }
    // Taken out of the map before the disposals, so code reached from them no longer finds the
    // list. The weak references to it expire when `dropped` is released.
    std::shared_ptr<ActionList> dropped = std::move(it->second);
    queueActions.erase(it);
    for (const auto& action : *dropped) {
        Untrack(action->actionId());
        action->Dispose();
    }
}

void GameQueueActionServices::DropScene(const std::string& sceneName)
{
    // The slash keeps a scene from matching a longer name: "Home/" is no prefix of
    // "HomeScene/HomeScreenView".
    const std::string prefix = sceneName + "/";
    // Collected first, because DropLocation erases from the map this loop walks.
    std::vector<std::string> locations;
    for (const auto& [location, list] : queueActions) {
        if (location.starts_with(prefix)) {
            locations.push_back(location);
        }
    }
    for (const auto& location : locations) {
        DropLocation(location);
    }
}

void GameQueueActionServices::DropAll()
{
    std::unordered_map<std::string, std::shared_ptr<ActionList>> dropped = std::move(queueActions);
    // A moved-from map has no specified content, so it is emptied explicitly. The ids are not
    // untracked one by one, since Dispose clears all counts afterwards.
    queueActions.clear();
    for (const auto& [location, list] : dropped) {
        for (const auto& action : *list) {
            action->Dispose();
        }
    }
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
