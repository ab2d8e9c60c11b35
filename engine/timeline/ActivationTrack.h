#pragma once

#include "engine/scene/Handle.h"
#include "engine/timeline/TrackAsset.h"

namespace Engine {

class GameObject;

// What an activation track leaves its object as when the director stops.
enum class ActivationPostPlayback { LeaveAsIs, Active, Inactive, Revert };

// Shows the bound object while the play head is inside one of the track's clips and hides it
// elsewhere. Track params: {"postPlayback": "LeaveAsIs" | "Active" | "Inactive" | "Revert"}
// (LeaveAsIs unless set; Revert restores the object's own active flag from before the graph ran).
// Its clips take no params.
class ActivationTrack final : public TrackAsset {
public:
    ActivationPostPlayback PostPlayback() const { return postPlayback; }
    void SetPostPlayback(ActivationPostPlayback value) { postPlayback = value; }

    void ReadSettings(TimelineParams& params) override;
    std::unique_ptr<PlayableBehaviour> CreateTrackMixer(PlayableGraph& graph, GameObject& owner,
                                                        int inputCount) override;

private:
    ActivationPostPlayback postPlayback = ActivationPostPlayback::LeaveAsIs;
};

// The activation track's mixer.
class ActivationMixer final : public PlayableBehaviour {
public:
    explicit ActivationMixer(ActivationPostPlayback postPlayback) : postPlayback(postPlayback) {}
    void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) override;
    void OnGraphStop(Playable& playable) override;

private:
    ActivationPostPlayback postPlayback;
    Handle<GameObject> target;
    bool initialActive = false;
};

} // namespace Engine
