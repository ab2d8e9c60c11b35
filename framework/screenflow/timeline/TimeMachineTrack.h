#pragma once

#include "engine/timeline/TrackAsset.h"

namespace Kelvane::CustomTimeline {

// Marks places in a timeline and jumps between them or holds there (timeline type
// "TimeMachineTrack"; see TimeMachineClip and TimeMachineMixerBehaviour). It works on the director
// that plays it and is bound to nothing. Making its mixer renames its clips for the editor after
// their action: "● " + label for a marker, "↩ " + the time for a jump to a time, "↩︎  " + the
// label for a jump to a marker, "||" for a pause; the first marker clip of a label is the one jumps
// to that label land on.
class TimeMachineTrack : public Engine::TrackAsset {
public:
    bool NeedsBinding() const override { return false; }
    std::unique_ptr<Engine::ClipAsset> CreateClipAsset() override;
    std::unique_ptr<Engine::PlayableBehaviour> CreateTrackMixer(Engine::PlayableGraph& graph, Engine::GameObject& owner,
                                                                int inputCount) override;
};

} // namespace Kelvane::CustomTimeline
