/*
 * Enabling the component pairs two parallel lists into a lookup table, and a skin change reads
 * that table to swap the skeleton data and restart the idle loop. SetSkeleton finds no skin until
 * the table is filled, so the component has to be enabled, or InitSkin called, first. Faulty lists
 * and unknown ids end in an exception.
 */
#include "game/gameplay/player/PlayerSkin.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Elements::Player {

void PlayerSkin::OnEnable()
{
    InitSkin();
}

void PlayerSkin::InitSkin()
{
    skinDictionary.clear();
    // Checked before pairing because the loop uses positions in skinIDs to index skinAssets: 3 ids
    // with 2 assets would read past the end at i = 2.
    if (skinIDs.size() != skinAssets.size()) {
        throw Engine::ArgumentException("PlayerSkin '" + Name() + "': skinIDs has " + std::to_string(skinIDs.size()) +
                                        " entries and skinAssets " + std::to_string(skinAssets.size()) +
                                        "; give one skeleton data per skin id");
    }
    for (size_t i = 0; i < skinIDs.size(); ++i) {
        // emplace keeps the entry already there and returns false, so a repeated id is caught
        // here.
        if (!skinDictionary.emplace(skinIDs[i], skinAssets[i]).second) {
            throw Engine::ArgumentException("PlayerSkin '" + Name() + "': the skin id '" + skinIDs[i] +
                                            "' is listed twice");
        }
    }
}

void PlayerSkin::SetSkeleton(const std::string& skinID)
{
    auto it = skinDictionary.find(skinID);
    if (it == skinDictionary.end()) {
        throw Engine::ArgumentException("PlayerSkin '" + Name() + "': no skin '" + skinID +
                                        "'; add it to the template's skinIDs and skinAssets");
    }
    Engine::SkeletonAnimation& animation = skeleton.Checked();
    animation.SetSkeletonDataAsset(it->second);
    animation.Initialize(true);
    animation.SetAnimation(0, IdleAnimation, true);
}

void PlayerSkin::SetIdleAnimation()
{
    skeleton.Checked().SetAnimation(0, IdleAnimation, true);
}

void PlayerSkin::RegisterType()
{
    Engine::ComponentType<PlayerSkin>("PlayerSkin")
        .Field("skeleton", &PlayerSkin::skeleton)
        .Field("skinIDs", &PlayerSkin::skinIDs)
        .Field("skinAssets", &PlayerSkin::skinAssets);
}

} // namespace GamePlay::Elements::Player
