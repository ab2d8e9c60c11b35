/*
 * Makes the timeline tracks, the enumerations their clips are set up with and one director
 * component known to the engine. The single function runs straight through and keeps no state of
 * its own: first the names of the enumeration values, then the track types, then the component. A
 * timeline can only be read by these names once it has run.
 */
#include "framework/screenflow/timeline/CustomTimelineTracks.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/TrackTypes.h"
#include "framework/screenflow/timeline/CustomAnimationTrack.h"
#include "framework/screenflow/timeline/MarkerTrack.h"
#include "framework/screenflow/timeline/RichTextCounterTrack.h"
#include "framework/screenflow/timeline/RichUITextCounterTrack.h"
#include "framework/screenflow/timeline/SliderTrack.h"
#include "framework/screenflow/timeline/TimeMachineBehaviour.h"
#include "framework/screenflow/timeline/TimeMachineTrack.h"
#include "framework/screenflow/timeline/TimeScaleTrack.h"
#include "framework/screenflow/timeline/TimelineCurve.h"
#include "framework/screenflow/timeline/TimelineDirectorHelper.h"
#include "framework/screenflow/timeline/TimelineEventTrack.h"

namespace Kelvane::CustomTimeline {

void RegisterCustomTimelineTracks()
{
    // These strings are what clip params spell, as in "curveType": "Custom". A new enumerator
    // needs its own pair here before a timeline file can name it.
    Engine::EnumType<TimelineCurve>({{"Linear", TimelineCurve::Linear}, {"Custom", TimelineCurve::Custom}});
    Engine::EnumType<TimeMachineAction>({{"Marker", TimeMachineAction::Marker},
                                         {"JumpToTime", TimeMachineAction::JumpToTime},
                                         {"JumpToMarker", TimeMachineAction::JumpToMarker},
                                         {"Pause", TimeMachineAction::Pause}});
    Engine::EnumType<Condition>({{"Always", Condition::Always}, {"Never", Condition::Never}});

    // Each string must match the "type" in timeline files. It is written apart from the class, so
    // a class can be renamed while the string stays.
    Engine::TrackTypes::Register<CustomAnimationTrack>("CustomAnimationTrack");
    Engine::TrackTypes::Register<SliderTrack>("SliderTrack");
    Engine::TrackTypes::Register<RichTextCounterTrack>("RichTextCounterTrack");
    Engine::TrackTypes::Register<RichUITextCounterTrack>("RichUITextCounterTrack");
    Engine::TrackTypes::Register<TimeScaleTrack>("TimeScaleTrack");
    Engine::TrackTypes::Register<MarkerTrack>("MarkerTrack");
    Engine::TrackTypes::Register<TimelineEventTrack>("TimelineEventTrack");
    Engine::TrackTypes::Register<TimeMachineTrack>("TimeMachineTrack");

    TimelineDirectorHelper::RegisterType();
}

} // namespace Kelvane::CustomTimeline
