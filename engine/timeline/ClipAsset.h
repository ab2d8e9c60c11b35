#pragma once

#include "engine/timeline/PlayableBehaviour.h"

#include <memory>

namespace Engine {

class GameObject;
class PlayableGraph;
class TimelineParams;

// The asset side of one clip: its settings, read from the clip's "params", and the behaviour its
// playback runs. A track type says which clip asset its clips have (TrackAsset::CreateClipAsset).
class ClipAsset {
public:
    virtual ~ClipAsset() = default;

    // Reads the clip's settings; keys it does not read are reported as errors.
    virtual void Read(TimelineParams& params) {}
    // The behaviour of this clip's playback in `graph`; null for a clip that only marks time.
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableGraph& graph, GameObject& owner)
    {
        return nullptr;
    }
};

// A clip asset holding a template behaviour: each playback gets a copy of `templateBehaviour`, so
// changing the template changes the playbacks set up afterwards. B may read its settings with
// `void Read(TimelineParams&)`.
template <class B> class BehaviourClip : public ClipAsset {
public:
    B templateBehaviour;

    void Read(TimelineParams& params) override
    {
        if constexpr (requires { templateBehaviour.Read(params); }) {
            templateBehaviour.Read(params);
        }
    }
    std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableGraph& graph, GameObject& owner) override
    {
        return std::make_unique<B>(templateBehaviour);
    }
};

} // namespace Engine
