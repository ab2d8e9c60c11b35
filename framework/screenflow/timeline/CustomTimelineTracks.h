#pragma once

namespace Kelvane::CustomTimeline {

// Registers the framework's track types with the engine's timeline, by the names timeline files
// use ("type": "SliderTrack"): CustomAnimationTrack, SliderTrack, RichTextCounterTrack,
// RichUITextCounterTrack, TimeScaleTrack, MarkerTrack, TimelineEventTrack, TimeMachineTrack; the
// names of their settings' enumerations (TimelineCurve, TimeMachineAction, Condition); and the
// TimelineDirectorHelper component. Call once at start-up, before timelines are read; calling
// again is harmless.
void RegisterCustomTimelineTracks();

} // namespace Kelvane::CustomTimeline
