/*
 * Plays skeleton data by pushing sprites into a SpriteRenderer. Initialize builds a new
 * AnimationState and picks the skin, Update moves the state on, and both finish in ApplyFrame,
 * which carries the current frame to the renderer. State() initializes on demand, so tracks can be
 * set before Awake, which then keeps them.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/AnimFieldCodecs.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The state, skin and renderer handle are left out, so the copy finds the renderer of its own
// object instead of driving the original's.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other), skeletonData(other.skeletonData), initialSkinName(other.initialSkinName),
      animationName(other.animationName), loop(other.loop), timeScale(other.timeScale)
{
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Initialize(bool)
{
    // The old state is destroyed here, whatever the argument, so references obtained from State()
    // before this call are no longer valid.
    state = std::make_unique<AnimationState>(skeletonData);
    skin.clear();
    if (skeletonData) {
        // An initial skin the data does not have falls back to the default one, unlike SetSkin,
        // which throws.
        skin = !initialSkinName.empty() && skeletonData->HasSkin(initialSkinName) ? initialSkinName
                                                                                  : skeletonData->DefaultSkin();
        if (!animationName.empty()) {
            state->SetAnimation(0, animationName, loop);
        }
    }
    ApplyFrame();
}

AnimationState& SkeletonAnimation::State()
{
    if (!state) {
        Initialize();
    }
    return *state;
}

TrackEntry& SkeletonAnimation::SetAnimation(int trackIndex, const std::string& name, bool loopIt)
{
    TrackEntry& entry = State().SetAnimation(trackIndex, name, loopIt);
    ApplyFrame();
    return entry;
}

void SkeletonAnimation::ClearTracks()
{
    // No frame is applied here, so the sprite already on the renderer stays for now.
    State().ClearTracks();
}

void SkeletonAnimation::SetSkin(const std::string& name)
{
    if (!skeletonData || !skeletonData->HasSkin(name)) {
        std::string known;
        if (skeletonData) {
            for (const auto& s : skeletonData->SkinNames()) {
                known += (known.empty() ? "" : ", ") + s;
            }
        }
        throw ArgumentException("Skin not found: " + name + " (skeleton '" +
                                (skeletonData ? skeletonData->Id() : std::string("none")) + "' has " +
                                (known.empty() ? std::string("none") : known) + ")");
    }
    // Must come before the skin is assigned: a first use runs Initialize, which would overwrite
    // the new skin with the initial one.
    State();
    skin = name;
    ApplyFrame();
}

void SkeletonAnimation::Awake()
{
    if (!state) {
        Initialize();
    } else {
        ApplyFrame();
    }
}

void SkeletonAnimation::Update()
{
    if (!state) {
        return;
    }
    // A timeScale of 0.5 turns a 0.02 s frame into 0.01 s of animation; 0 holds the current frame.
    state->Update(Engine::Time::DeltaTime() * timeScale);
    ApplyFrame();
}

// The frame goes to the sprite renderer of the object; one is added when the object has none.
void SkeletonAnimation::ApplyFrame()
{
    if (!state || IsDestroyed()) {
        return;
    }
    std::shared_ptr<Sprite> frame = state->CurrentFrame(skin);
    if (!frame) {
        // With no current frame the renderer keeps the last sprite it was given.
        return;
    }
    // The handle caches the renderer; the lookup on the object runs again when it yields null.
    SpriteRenderer* r = renderer.Get();
    if (r == nullptr) {
        r = gameObject().GetComponent<SpriteRenderer>();
        if (r == nullptr) {
            r = &gameObject().AddComponent<SpriteRenderer>();
        }
        renderer = Handle<SpriteRenderer>(r);
    }
    if (r->GetSprite() != frame) {
        r->SetSprite(std::move(frame));
    }
}

void SkeletonAnimation::RegisterType()
{
    ComponentType<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonData", &SkeletonAnimation::skeletonData)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale);
}

} // namespace Engine
