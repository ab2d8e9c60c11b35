/*
 * Starts animation states for the clips that have weight in the current frame. Each state's own
 * enabled flag tells whether it is already running, so the mixer keeps no record itself, and a
 * clip's settings are applied only at a start, not on every frame. A state that is no longer
 * enabled while its clip still has weight is started again.
 */
#include "framework/screenflow/timeline/CustomAnimationMixerBehaviour.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/Playable.h"
#include "framework/screenflow/timeline/CustomAnimationBehaviour.h"

namespace Kelvane::CustomTimeline {

void CustomAnimationMixerBehaviour::ProcessFrame(Engine::Playable& playable, const Engine::FrameData&,
                                                 Engine::Object* playerData)
{
    auto* animation = Engine::ResolveReferenceAs<Engine::LegacyAnimation>(playerData);
    if (animation == nullptr) {
        return;
    }
    for (int i = 0; i < playable.InputCount(); ++i) {
        // The negated comparison skips a NaN weight as well as zero and negative ones.
        if (!(playable.GetInputWeight(i) > 0)) {
            continue;
        }
        auto* clip = playable.GetInput(i).GetBehaviour<CustomAnimationBehaviour>();
        if (clip == nullptr) {
            continue;
        }
        animation->SetEnabled(true);
        for (Engine::LegacyAnimationState* state : animation->States()) {
            if (state->Name() != clip->animationName || state->Enabled()) {
                continue;
            }
            state->SetTime(clip->startTime);
            state->SetWrapMode(clip->wrapMode);
            if (clip->crossFade) {
                animation->CrossFade(state->Name(), CrossFadeSeconds, Engine::PlayMode::StopAll);
            } else {
                animation->Play(state->Name(), Engine::PlayMode::StopAll);
            }
            state->SetSpeed(clip->speed);
        }
    }
}

} // namespace Kelvane::CustomTimeline
