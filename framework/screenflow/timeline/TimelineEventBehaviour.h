#pragma once

#include "engine/scene/Handle.h"
#include "engine/timeline/PlayableBehaviour.h"
#include "engine/timeline/TimelineParams.h"
#include "framework/screenflow/timeline/EventInvocationInfo.h"

#include <optional>
#include <string>

namespace Kelvane::CustomTimeline {

// One clip of a TimelineEventTrack: when the play head enters the clip during playback (or on the
// graph's first frame, but not while the director is only moved to a time), it calls a method on a
// component of the track's bound object. `HandlerKey` names it as "<type>.<method>": the type is the
// full name of the component's class or of its declared base (ClassInfo, "Game::ScoreLabel", also
// written "Game.ScoreLabel"), the method one that class declared to ComponentMethods, returning
// nothing and taking one parameter (`IsMethodWithParam`, given `ArgValue` converted) or none. The
// first component in the object's order that matches is called. A key that is empty or "none" (any
// case) calls nothing. A key that does not parse, a clip without a target, or no matching component
// is an error (thrown, so the timeline logs it), and nothing is called; the call is resolved once
// per key and kept. Clip params: {"HandlerKey": "Game::ScoreLabel.Show", "IsMethodWithParam": true,
// "ArgValue": "3", "InvokeEventsInEditMode": false}.
class TimelineEventBehaviour : public Engine::PlayableBehaviour {
public:
    std::string HandlerKey;
    bool IsMethodWithParam = false;
    bool InvokeEventsInEditMode = false;
    // The track's bound object, given to each playback when it is made.
    Engine::Handle<Engine::Object> TargetObject;
    std::string ArgValue;

    void Read(Engine::TimelineParams& params);
    void OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData& info) override;

    // The call for the current key, or null for none; throws InvalidOperationException for the errors above.
    const EventInvocationInfo* Resolve();

private:
    std::optional<EventInvocationInfo> invocationInfo;
};

} // namespace Kelvane::CustomTimeline
