#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GamePlay::Elements::Player {

// The boy's look by the level's character: his skeletal animation takes the skeleton data registered under the
// character's id. Template fields: "skeleton" (his SkeletonAnimation), "skinIDs" (texts) and "skinAssets"
// (skeleton data ids, entry i belonging to skin id i). The skin table is rebuilt from the two lists each time
// the component is enabled (the pooled boy is enabled again for each level). Main thread only.
class PlayerSkin : public Engine::Component {
public:
    static constexpr const char* IdleAnimation = "Idle";

    PlayerSkin() = default;
    PlayerSkin(const PlayerSkin& other)
        : Engine::Component(other), skinIDs(other.skinIDs), skinAssets(other.skinAssets), skeleton(other.skeleton)
    {
    }

    // ArgumentException for an id listed twice (the entries before it stay) or for lists of different lengths
    // (the table stays empty).
    void InitSkin();
    // The skeleton takes the data of skin `skinID`, is built again from it and plays "Idle" looped on track 0.
    // ArgumentException naming the id when the table lacks it; the skeleton keeps the data it had.
    void SetSkeleton(const std::string& skinID);
    // "Idle", looped, on track 0.
    void SetIdleAnimation();

    const std::map<std::string, std::shared_ptr<Engine::SkeletonData>>& SkinDictionary() const
    {
        return skinDictionary;
    }

    std::vector<std::string> skinIDs;
    std::vector<std::shared_ptr<Engine::SkeletonData>> skinAssets;
    Engine::Handle<Engine::SkeletonAnimation> skeleton;

    void OnEnable() override;

    static void RegisterType();

private:
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> skinDictionary;
};

} // namespace GamePlay::Elements::Player
