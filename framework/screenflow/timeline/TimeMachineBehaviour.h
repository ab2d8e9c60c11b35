#pragma once

#include "engine/timeline/PlayableBehaviour.h"

#include <string>

namespace Kelvane::CustomTimeline {

// What a time-machine clip does while the play head is in it.
enum class TimeMachineAction : int {
    Marker = 0,       // names this place of the timeline (its label)
    JumpToTime = 1,   // moves the director to a time
    JumpToMarker = 2, // moves the director to a marker clip's start
    Pause = 3,        // acts once and does nothing else: the director keeps playing
};

// Whether a time-machine clip acts.
enum class Condition : int {
    Always = 0,
    Never = 1,
};

// The playback of one time-machine clip: the clip's settings, copied when the playback is made,
// and whether it has acted. TimeMachineMixerBehaviour does the work.
class TimeMachineBehaviour : public Engine::PlayableBehaviour {
public:
    TimeMachineAction action = TimeMachineAction::Marker;
    Condition condition = Condition::Always;
    std::string markerToJumpTo;
    std::string markerLabel;
    float timeToJumpTo = 0;
    bool clipExecuted = false;

    bool ConditionMet() const { return condition == Condition::Always; }
};

} // namespace Kelvane::CustomTimeline
