#pragma once

#include "engine/timeline/FrameData.h"

namespace Engine {

class Object;
class Playable;

// The run-time side of a clip or of a track's mixer. A director's graph makes one behaviour per
// clip (a copy of the clip asset's template) and one mixer per output track, and calls them:
//   OnGraphStart / OnGraphStop   when the graph is built (Play, Evaluate) and torn down (Stop)
//   OnBehaviourPlay              a clip's behaviour, when the play head enters the clip
//   OnBehaviourPause             when it leaves the clip, when the director pauses, and on teardown
//   PrepareFrame, ProcessFrame   every evaluation: the clips under the play head first (in clip
//                                order), then the track's mixer, which sees every clip as an input
//                                with its weight (0 for clips not under the play head)
// `playerData` is the object bound to the track (null when nothing is bound). An exception thrown
// by a callback is logged and the evaluation goes on. Main thread only.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;

    virtual void OnGraphStart(Playable& playable) {}
    virtual void OnGraphStop(Playable& playable) {}
    virtual void OnBehaviourPlay(Playable& playable, const FrameData& info) {}
    virtual void OnBehaviourPause(Playable& playable, const FrameData& info) {}
    virtual void PrepareFrame(Playable& playable, const FrameData& info) {}
    virtual void ProcessFrame(Playable& playable, const FrameData& info, Object* playerData) {}
};

} // namespace Engine
