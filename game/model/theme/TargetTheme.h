#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/utils/AnimHelper.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay::Theme {

// Dresses the level's target, on its template: either as a sprite of the target atlas (SetImg, on the child
// `targetImg`) or as a skeletal animation (SetSkeleton, on `skeletonAnim`'s object), by the level's character.
// Template fields: "skeletonAnim", "targetImg", "animHelper" (references), "skinIDs" (texts) and "skinAssets"
// (skeleton data ids, entry i belonging to skin id i). The skin table is rebuilt from the two lists each time
// the component is enabled (a pooled target is enabled again for each level). Main thread only.
class TargetTheme : public Engine::Component {
public:
    using InjectInit = Engine::Inject<AtlasManager, BlueprintLocal::ThemeReferentDataBlueprint, GameData::GameState,
                                      Engine::SignalBus>;

    static constexpr const char* IdleAnimation = "Idle";

    TargetTheme() = default;
    TargetTheme(const TargetTheme& other);

    // Keeps the four (injected); the signal bus is held and not used.
    void Init(std::shared_ptr<AtlasManager> atlasManager,
              std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferentDataBlueprint,
              std::shared_ptr<GameData::GameState> gameState, std::shared_ptr<Engine::SignalBus> signalBus);

    // Empties the skin table, then adds entry i of skinIDs with entry i of skinAssets. ArgumentException for an
    // id listed twice (the entries before it stay) or for lists of different lengths (the table stays empty).
    void InitSkeleton();
    // Shows the skeleton object (the sprite child goes): with the skin's data when the table has `skeletonID`
    // (else with the data it had), built again from its data, playing "Idle" looped on track 0.
    void SetSkeleton(const std::string& skeletonID);
    // Shows the sprite child (the skeleton object goes) with the target atlas's sprite named by the TargetID of
    // the current level's character. The table's InvalidDataException for a character it lacks, after the switch.
    void SetImg();
    // "Idle", looped, through the AnimHelper.
    void SetIdleAnimation();

    const std::map<std::string, std::shared_ptr<Engine::SkeletonData>>& SkinDictionary() const
    {
        return skinDictionary;
    }
    const std::string& SkeletonID() const { return skeletonID; }

    // Template settings, set in code by tools and tests.
    std::vector<std::string> skinIDs;
    std::vector<std::shared_ptr<Engine::SkeletonData>> skinAssets;
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnim;
    Engine::Handle<Engine::GameObject> targetImg;
    Engine::Handle<Utils::AnimHelper> animHelper;

    void OnEnable() override;

    static void RegisterType();

private:
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> skinDictionary;
    std::string skeletonID;
    std::shared_ptr<AtlasManager> atlasManager;
    std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferentDataBlueprint;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Engine::SignalBus> signalBus;
};

} // namespace GamePlay::Theme
