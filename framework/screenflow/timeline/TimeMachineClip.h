#pragma once

#include "engine/timeline/ClipAsset.h"
#include "framework/screenflow/timeline/TimeMachineBehaviour.h"

#include <string>

namespace Kelvane::CustomTimeline {

// A clip of a TimeMachineTrack. Clip params: {"action": "Marker" | "JumpToTime" | "JumpToMarker" |
// "Pause", "condition": "Always" | "Never", "markerLabel": "Loop", "markerToJumpTo": "Loop",
// "timeToJumpTo": 1.5}. Each playback is a copy of `templateBehaviour` with these settings.
class TimeMachineClip : public Engine::ClipAsset {
public:
    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    TimeMachineBehaviour templateBehaviour;

    void Read(Engine::TimelineParams& params) override;
    std::unique_ptr<Engine::PlayableBehaviour> CreatePlayable(Engine::PlayableGraph& graph,
                                                              Engine::GameObject& owner) override;
};

} // namespace Kelvane::CustomTimeline
