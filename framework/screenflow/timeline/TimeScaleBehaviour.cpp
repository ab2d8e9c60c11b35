/*
 * Sets the engine's time scale on each frame a clip plays and resets it when the clip stops.
 */
#include "framework/screenflow/timeline/TimeScaleBehaviour.h"

#include "engine/core/Time.h"

namespace Kelvane::CustomTimeline {

void TimeScaleBehaviour::ProcessFrame(Engine::Playable&, const Engine::FrameData&, Engine::Object*)
{
    Engine::Time::SetTimeScale(timeScale);
}

void TimeScaleBehaviour::OnBehaviourPause(Engine::Playable&, const Engine::FrameData&)
{
    // This is a fixed 1, not the scale found before the clip.
    Engine::Time::SetTimeScale(1);
}

} // namespace Kelvane::CustomTimeline
