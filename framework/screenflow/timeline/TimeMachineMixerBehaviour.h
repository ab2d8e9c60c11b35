#pragma once

#include "engine/scene/Handle.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/PlayableDirector.h"

#include <map>
#include <string>

namespace Kelvane::CustomTimeline {

// The mixer of a TimeMachineTrack. Each frame, for every clip under the play head that has not
// acted, by its action when its condition is Always: JumpToTime moves the director that plays the
// timeline to `timeToJumpTo`; JumpToMarker moves it to the start of the marker clip of that label
// (a label no marker has: no jump); both stay ready to act again, so they jump every frame the play
// head is in them. Pause marks itself as acted and does nothing else. Marker clips, and clips whose
// condition is Never, do nothing. A jump takes effect at the director's next evaluation.
class TimeMachineMixerBehaviour : public Engine::PlayableBehaviour {
public:
    explicit TimeMachineMixerBehaviour(Engine::PlayableDirector& director) : director(&director) {}

    // Marker label -> the start of its marker clip, in seconds.
    std::map<std::string, double, std::less<>> markerClips;

    void ProcessFrame(Engine::Playable& playable, const Engine::FrameData& info, Engine::Object* playerData) override;

private:
    Engine::Handle<Engine::PlayableDirector> director;
};

} // namespace Kelvane::CustomTimeline
