/*
 * Switches a level target between two looks, a skeletal animation and a still sprite, by
 * activating one object and deactivating the other. OnEnable builds the skin table that
 * SetSkeleton searches, so enabling must come first; SetImg relies instead on the services from
 * Init and on a current level. SetImg switches the objects before it checks these, so its
 * exception leaves the sprite object showing.
 */
#include "game/model/theme/TargetTheme.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/core/Exceptions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Theme {

// Only the template fields are copied. The skin table, the skeleton id and the services start
// empty, so a copy needs its own Init and OnEnable.
TargetTheme::TargetTheme(const TargetTheme& other)
    : Engine::Component(other), skinIDs(other.skinIDs), skinAssets(other.skinAssets), skeletonAnim(other.skeletonAnim),
      targetImg(other.targetImg), animHelper(other.animHelper)
{
}

void TargetTheme::Init(std::shared_ptr<AtlasManager> atlases,
                       std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferentData,
                       std::shared_ptr<GameData::GameState> state, std::shared_ptr<Engine::SignalBus> bus)
{
    atlasManager = std::move(atlases);
    themeReferentDataBlueprint = std::move(themeReferentData);
    gameState = std::move(state);
    signalBus = std::move(bus);
}

void TargetTheme::OnEnable()
{
    InitSkeleton();
}

void TargetTheme::InitSkeleton()
{
    // Cleared first, so a pooled target enabled again does not meet its old entries as duplicates.
    skinDictionary.clear();
    if (skinIDs.size() != skinAssets.size()) {
        throw Engine::ArgumentException("TargetTheme '" + Name() + "': skinIDs has " + std::to_string(skinIDs.size()) +
                                        " entries and skinAssets " + std::to_string(skinAssets.size()) +
                                        "; give one skeleton data per skin id");
    }
    for (size_t i = 0; i < skinIDs.size(); ++i) {
        if (!skinDictionary.emplace(skinIDs[i], skinAssets[i]).second) {
            throw Engine::ArgumentException("TargetTheme '" + Name() + "': the skin id '" + skinIDs[i] +
                                            "' is listed twice");
        }
    }
}

void TargetTheme::SetSkeleton(const std::string& id)
{
    skeletonID = id;
    Engine::SkeletonAnimation& animation = skeletonAnim.Checked();
    animation.gameObject().SetActive(true);
    if (Engine::GameObject* image = targetImg.Get()) {
        image->SetActive(false);
    }
    // An unknown id is no error: the data already set stays, while SkeletonID still returns the id
    // asked for.
    if (auto it = skinDictionary.find(id); it != skinDictionary.end()) {
        animation.SetSkeletonDataAsset(it->second);
    }
    // Rebuilt before Idle is set, so the animation starts on a skeleton made from the data just
    // chosen.
    animation.Initialize(true);
    animation.SetAnimation(0, IdleAnimation, true);
}

void TargetTheme::SetImg()
{
    if (Engine::SkeletonAnimation* animation = skeletonAnim.Get()) {
        animation->gameObject().SetActive(false);
    }
    Engine::GameObject& image = targetImg.Checked();
    image.SetActive(true);
    if (!gameState || !gameState->CurrentLevelData || !themeReferentDataBlueprint || !atlasManager) {
        throw Engine::InvalidOperationException("TargetTheme '" + Name() +
                                                "': SetImg needs the injected services and a current level");
    }
    const BlueprintLocal::ThemeReferentData& theme =
        themeReferentDataBlueprint->GetDataById(gameState->CurrentLevelData->Character);
    if (auto* renderer = image.GetComponent<Engine::SpriteRenderer>()) {
        renderer->SetSprite(atlasManager->GetSprite(atlasManager->TargetAtlas, theme.TargetID));
    }
}

void TargetTheme::SetIdleAnimation()
{
    // The helper skips this when Idle was the last name it started; SetSkeleton plays Idle
    // directly, without going through the helper.
    animHelper.Checked().ShowAnim(IdleAnimation, true);
}

void TargetTheme::RegisterType()
{
    Engine::ComponentType<TargetTheme>("TargetTheme")
        .Field("skeletonAnim", &TargetTheme::skeletonAnim)
        .Field("targetImg", &TargetTheme::targetImg)
        .Field("animHelper", &TargetTheme::animHelper)
        .Field("skinIDs", &TargetTheme::skinIDs)
        .Field("skinAssets", &TargetTheme::skinAssets);
}

} // namespace GamePlay::Theme
