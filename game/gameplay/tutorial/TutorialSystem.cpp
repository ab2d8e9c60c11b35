/*
 * A hint starts from a level build, a checkpoint signal or a direct call that picks a key; its
 * template is awaited, recorded in a slot and spawned from the pool. Later recalls go through the
 * recorded template, since the spawned copies themselves are not kept. Loads carry a scene token
 * and a level token, so the end of either cancels them. The win effect uses the same pool and
 * tokens but fills no slot.
 */
#include "game/gameplay/tutorial/TutorialSystem.h"

#include "engine/assets/AssetSystem.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/ShowNextTutorialSignal.h"

namespace Tutorial {

TutorialSystem::TutorialSystem(std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
                               std::shared_ptr<GameData::UserLocalData> localData,
                               std::shared_ptr<GameData::GameState> state,
                               std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets,
                               std::shared_ptr<Engine::SignalBus> bus)
    : objectPoolManager(std::move(pool)), userLocalData(std::move(localData)), gameState(std::move(state)),
      gameAssets(std::move(assets)), signalBus(std::move(bus))
{
    // The members are tested, not the parameters, which have been moved from by now.
    if (!objectPoolManager || !userLocalData || !gameState || !gameAssets || !signalBus) {
        throw Engine::ArgumentNullException("TutorialSystem needs the object pool, the player's record, the game "
                                            "state, the asset cache and the signal bus");
    }
    nextTutorialSubscription =
        signalBus->SubscribeScoped<Signals::ShowNextTutorialSignal>([this] { ShowNextTutorial(); });
    // A level's signal has to come before its ShowTutorial call; fired afterwards, it would cancel
    // the hint load just started.
    newLevelSubscription = signalBus->SubscribeScoped<Signals::GenerateLevelSignal>([this] { levelLifetime.End(); });
}

TutorialSystem::~TutorialSystem() = default;

void TutorialSystem::Dispose()
{
    // Subscriptions go first, so no signal can start another load while the lifetimes are being
    // ended.
    nextTutorialSubscription.Reset();
    newLevelSubscription.Reset();
    levelLifetime.End();
    lifetime.End();
}

int TutorialSystem::MaxUnlockLevel() const
{
    return userLocalData->ClassicModeData.MaxUnlockLevel;
}

void TutorialSystem::ShowTutorial()
{
    const std::shared_ptr<GameData::LevelData>& level = gameState->CurrentLevelData;
    const int max = MaxUnlockLevel();
    // With a frontier of 3, level 2 counts as a replay and stops here, while level 3 goes on if
    // its Tutorial flag is set.
    if (!level || level->LevelID < max || !level->Tutorial) {
        return;
    }
    // A hint counts as shown while a copy of it is out: a rebuild's recycle took the copies back without a
    // stroke, and the level played again at the frontier shows its hint again.
    if (tutorialObj && objectPoolManager->CountSpawned(tutorialObj) > 0) {
        return;
    }
    // A frontier of 1 gives "level_1" and the text below; a frontier of 2 gives "level_2" without
    // text. A hint missing from the catalog ends the call, so the text is skipped too.
    const std::string hint = TutorialIDPrefix + std::to_string(max);
    if (!InCatalog(hint, level->LevelID)) {
        return;
    }
    LoadTutorial(hint).Forget();
    if (MaxLevelShowTutorialText >= max) {
        LoadText(TapToDrawID).Forget();
    }
}

void TutorialSystem::HideTutorial()
{
    if (!tutorialObj) {
        return;
    }
    objectPoolManager->RecycleAll(tutorialObj);
    // Clearing the slot makes further calls return at the test above until another hint has
    // loaded.
    tutorialObj = nullptr;
}

void TutorialSystem::ShowNextTutorial()
{
    if (textTutorialObj) {
        objectPoolManager->RecycleAll(textTutorialObj);
    }
    // At a frontier of 1 the key is "level_1_next". Here a missing hint skips just the drawing,
    // and the text still loads.
    const std::string hint = TutorialIDPrefix + std::to_string(MaxUnlockLevel()) + NextIDPrefix;
    if (InCatalog(hint, MaxUnlockLevel())) {
        LoadTutorial(hint).Forget();
    }
    LoadText(DrawEveryWhere).Forget();
}

bool TutorialSystem::InCatalog(const std::string& hint, int levelID)
{
    const Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    // Without a current asset system there is no catalog to ask, so the answer is yes and the load
    // itself decides.
    if (assets == nullptr || assets->Catalog().Find(hint) != nullptr) {
        return true;
    }
    // A tutorial level without a drawn hint still plays (its checkpoint works); the gap is content's.
    Engine::Log::Warning("TutorialSystem: tutorial level " + std::to_string(levelID) + " has no hint '" + hint +
                         "' in the asset catalog; it plays without one");
    return false;
}

Engine::Task<void> TutorialSystem::LoadTutorial(std::string key)
{
    return Load(std::move(key), &TutorialSystem::tutorialObj, lifetime.Token(), levelLifetime.Token());
}

Engine::Task<void> TutorialSystem::LoadText(std::string key)
{
    return Load(std::move(key), &TutorialSystem::textTutorialObj, lifetime.Token(), levelLifetime.Token());
}

void TutorialSystem::ShowText(const std::string& key)
{
    LoadText(key).Forget();
}

// The slot is a pointer to member, which lets one coroutine serve both drawn hints and texts. The
// key is taken by value because the coroutine may outlast the caller's string.
Engine::Task<void> TutorialSystem::Load(std::string key, Template TutorialSystem::*slot, Engine::LifetimeToken owner,
                                        Engine::LifetimeToken level)
{
    Engine::AssetHandle<Engine::ObjectTemplate> handle =
        gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(key, false, "");
    if (!handle.IsValid()) {
        throw Engine::InvalidOperationException("TutorialSystem: the hint '" + key + "' could not be loaded");
    }
    Template prefab = co_await handle;
    // Recorded before the spawn, so CountSpawned and RecycleAll are asked about the template this
    // copy comes from.
    this->*slot = prefab;
    objectPoolManager->Spawn(prefab);
}

Engine::Task<void> TutorialSystem::ShowVfxWinTutorial()
{
    return PlayWinEffect(lifetime.Token(), levelLifetime.Token());
}

Engine::Task<void> TutorialSystem::PlayWinEffect(Engine::LifetimeToken scene, Engine::LifetimeToken level)
{
    // Held as a handle because the copy may be gone after the delay; it is looked up again before
    // the recycle.
    Engine::Handle<Engine::GameObject> effect;
    try {
        effect = co_await objectPoolManager->Spawn(std::string(WinVfxID));
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation has to pass through: caught by the handler below, it would be logged as a
        // failed effect and the ended level's task would go on to the delay.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("TutorialSystem: the win effect '") + WinVfxID +
                           "' could not be shown: " + e.what());
    }
    if (Engine::GameObject* copy = effect.Get()) {
        if (Engine::Camera* camera = Engine::Camera::Main()) {
            // An orthographic size of 5 gives scale 1 and a size of 7.5 gives 1.5, so the effect
            // fills the same share of the view.
            copy->transform().SetLocalScale(Engine::Vector3(1, 1, 1) *
                                            (camera->OrthographicSize() / ValueScaleDefault));
        }
    }
    co_await Engine::Delay(TimeShowVfx);
    // Still out, unless something else took it back meanwhile (which the pool would answer by destroying it).
    if (Engine::GameObject* copy = effect.Get(); copy != nullptr && copy->ActiveSelf()) {
        objectPoolManager->Recycle(copy);
    }
}

} // namespace Tutorial
