#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>
#include <string>

namespace Tutorial {

// The tutorial hints of the game scene, one per game scene (its installer binds it). On a tutorial level played
// at the frontier it shows the hint "level_" + MaxUnlockLevel (an animated drawing of the path up to the
// checkpoint) and, while MaxUnlockLevel is at most 1, the text "tap_to_draw"; the first touch of a stroke removes
// the hint (the text stays); the checkpoint's ShowNextTutorialSignal replaces the text with "draw_every_where" and
// shows the second hint, "level_" + MaxUnlockLevel + "_next". Hints are copies from the object pool of templates
// loaded through the asset cache (kept loaded), made without a parent at the origin; a rebuild's pool-wide
// recycle takes them back. It also plays the one-second win effect that the boy awaits before a win counts.
//
// Lifetime: the subscriptions, the loads in flight and the win effect end when the scene's container disposes
// it; the loads of hints and the win effect end with their level too: a new level (GenerateLevelSignal) cancels it, so
// whatever awaits it never goes on into the next level. A hint key the asset system does not know fails its load: the
// error reaches the log and the hint shown before stays the one recorded. Main thread only.
class TutorialSystem : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager, GameData::UserLocalData,
                                  GameData::GameState, Kelvane::Scripts::Assets::IGameAssets, Engine::SignalBus>;
    using Interfaces = Engine::Interfaces<Engine::IDisposable>;
    using Template = std::shared_ptr<const Engine::ObjectTemplate>;

    static constexpr const char* TapToDrawID = "tap_to_draw";
    static constexpr const char* DrawEveryWhere = "draw_every_where";
    static constexpr const char* TutorialIDPrefix = "level_";
    static constexpr const char* NextIDPrefix = "_next";
    static constexpr const char* WinVfxID = "win_vfx_3";
    // Seconds of game time the win effect stays.
    static constexpr double TimeShowVfx = 1;
    // The win effect's scale is the camera's orthographic size over this.
    static constexpr float ValueScaleDefault = 5;
    // The text hint shows only while MaxUnlockLevel is at most this.
    static constexpr int MaxLevelShowTutorialText = 1;

    // Subscribes ShowNextTutorial to ShowNextTutorialSignal. ArgumentNullException for a missing dependency.
    TutorialSystem(std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager,
                   std::shared_ptr<GameData::UserLocalData> userLocalData,
                   std::shared_ptr<GameData::GameState> gameState,
                   std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                   std::shared_ptr<Engine::SignalBus> signalBus);
    ~TutorialSystem() override;
    TutorialSystem(const TutorialSystem&) = delete;
    TutorialSystem& operator=(const TutorialSystem&) = delete;

    // The hint of the level being built (the level builder, at each build): nothing on a replay
    // (LevelID < MaxUnlockLevel), on a level that is not a tutorial, or while a copy of a hint is out; a tutorial
    // level whose hint the asset catalog lacks gets a warning and no hint.
    void ShowTutorial();
    // Takes back every copy of the hint shown (a stroke starts); text hints stay.
    void HideTutorial();
    // The checkpoint was reached: the text hint goes, the second hint and "draw_every_where" come.
    void ShowNextTutorial();
    // Load the template of `key`, record it as the hint (or text hint) shown, and spawn a copy.
    Engine::Task<void> LoadTutorial(std::string key);
    Engine::Task<void> LoadText(std::string key);
    void ShowText(const std::string& key);
    // The win effect: a copy of "win_vfx_3" scaled to the main camera's orthographic size / 5 (the template's
    // scale without a camera), taken back after 1 s of game time, then the task completes. An effect that
    // cannot be shown (its template fails to load) is logged and the second still passes, so a win never
    // hangs on it. Canceled when its level or the scene ends.
    Engine::Task<void> ShowVfxWinTutorial();

    // Ends the subscriptions, the loads in flight and the win effect.
    void Dispose() override;

    // The template of the hint shown (null when none) and of the last text hint shown.
    const Template& TutorialObj() const { return tutorialObj; }
    const Template& TextTutorialObj() const { return textTutorialObj; }

private:
    // Bound to the scene and to the level: a hint still loading when the next level is announced never shows in it.
    Engine::Task<void> Load(std::string key, Template TutorialSystem::*slot, Engine::LifetimeToken owner,
                            Engine::LifetimeToken level);
    Engine::Task<void> PlayWinEffect(Engine::LifetimeToken scene, Engine::LifetimeToken level);
    int MaxUnlockLevel() const;
    // Whether the catalog files `hint`; a missing one is a warning naming the level, and the hint is skipped.
    static bool InCatalog(const std::string& hint, int levelID);

    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Template tutorialObj;
    Template textTutorialObj;
    Engine::ScopedSignalSubscription nextTutorialSubscription;
    Engine::ScopedSignalSubscription newLevelSubscription;
    // The scene's work, and the current level's.
    Engine::Lifetime lifetime;
    Engine::Lifetime levelLifetime;
};

} // namespace Tutorial
