/*
 * Plays skeleton data inside a UI image, with the image's own sprite as the output. Initialize
 * builds the AnimationState, picks the skin and starts the configured animation; Update moves the
 * state on, and ApplyFrame copies the current frame into the image for Draw. State() and
 * SetAnimation initialize on demand, so they can be used before Awake.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

SkeletonGraphic::SkeletonGraphic()
{
    raycastTarget = false;
    SetPreserveAspect(true);
}

// The state and skin are not copied; the copy builds its own when Awake or State() first needs
// them.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : UIImage(other), skeletonData(other.skeletonData), initialSkinName(other.initialSkinName),
      animationName(other.animationName), loop(other.loop), timeScale(other.timeScale)
{
}

SkeletonGraphic::~SkeletonGraphic() = default;

void SkeletonGraphic::Initialize(bool)
{
    state = std::make_unique<AnimationState>(skeletonData);
    skin.clear();
    // ApplyFrame ignores a missing frame, so without this the sprite of the previous skeleton
    // would stay visible.
    SetSprite(nullptr);
    if (skeletonData) {
        skin = !initialSkinName.empty() && skeletonData->HasSkin(initialSkinName) ? initialSkinName
                                                                                  : skeletonData->DefaultSkin();
        // A starting animation the data does not have is skipped, leaving the track unset.
        if (!animationName.empty() && skeletonData->FindAnimation(animationName) != nullptr) {
            state->SetAnimation(0, animationName, loop);
        }
    }
    ApplyFrame();
}

AnimationState& SkeletonGraphic::State()
{
    if (!state) {
        Initialize();
    }
    return *state;
}

TrackEntry& SkeletonGraphic::SetAnimation(int trackIndex, const std::string& name, bool loopIt)
{
    TrackEntry& entry = State().SetAnimation(trackIndex, name, loopIt);
    ApplyFrame();
    return entry;
}

void SkeletonGraphic::Awake()
{
    if (!state) {
        Initialize();
    } else {
        // The state was already built through State() or Initialize, so its tracks are kept and
        // only the frame is shown.
        ApplyFrame();
    }
}

void SkeletonGraphic::Update()
{
    if (!state) {
        return;
    }
    state->Update(Time::DeltaTime() * timeScale);
    ApplyFrame();
}

void SkeletonGraphic::Draw(UIDrawContext& context)
{
    // Without a frame (no data, no animation) there is nothing to draw, not the image's plain rectangle.
    if (GetSprite()) {
        UIImage::Draw(context);
    }
}

void SkeletonGraphic::ApplyFrame()
{
    if (!state || IsDestroyed()) {
        return;
    }
    // With no current frame the last sprite stays; an unchanged one is not set again.
    if (std::shared_ptr<Sprite> frame = state->CurrentFrame(skin); frame && frame != GetSprite()) {
        SetSprite(std::move(frame));
    }
}

void SkeletonGraphic::RegisterType()
{
    ComponentType<SkeletonGraphic> type("SkeletonGraphic");
    // The shared graphic fields go onto the same type object, so templates can set them next to
    // the skeleton fields below.
    RegisterGraphicFields(type);
    type.Field("skeletonData", &SkeletonGraphic::skeletonData)
        .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
        .Field("animationName", &SkeletonGraphic::animationName)
        .Field("loop", &SkeletonGraphic::loop)
        .Field("timeScale", &SkeletonGraphic::timeScale);
}

} // namespace Engine
