/*
 * Decides whether the play head is inside a clip and how strongly the clip counts there.
 */
#include "engine/timeline/TimelineClip.h"

#include <algorithm>

namespace Engine {

TimelineClip::TimelineClip(TrackAsset& track, std::unique_ptr<ClipAsset> asset, double start, double duration)
    : track(&track), asset(std::move(asset)), start(start), duration(duration)
{
}

bool TimelineClip::Covers(double time, bool atTimelineEnd) const
{
    if (time < start) {
        return false;
    }
    // The tolerance absorbs rounding in start + duration.
    return time < End() || (atTimelineEnd && time <= End() + 1e-9);
}

float TimelineClip::WeightAt(double time, bool atTimelineEnd) const
{
    if (!Covers(time, atTimelineEnd)) {
        return 0;
    }
    double w = 1;
    double local = time - start;
    if (easeIn > 0 && local < easeIn) {
        w = std::min(w, local / easeIn);
    }
    // When the eases overlap the smaller ramp wins: a 1 s clip with 0.8 s eases weighs 0.5 / 0.8 =
    // 0.625 at its middle.
    double left = End() - time;
    if (easeOut > 0 && left < easeOut) {
        w = std::min(w, left / easeOut);
    }
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

} // namespace Engine
