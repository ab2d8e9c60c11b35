#pragma once

#include "engine/timeline/ClipAsset.h"

#include <memory>
#include <string>

namespace Engine {

class TrackAsset;

// A clip on a track: where it lies on the timeline, how its weight ramps in and out, and its asset.
class TimelineClip {
public:
    TimelineClip(TrackAsset& track, std::unique_ptr<ClipAsset> asset, double start, double duration);

    double Start() const { return start; }
    double Duration() const { return duration; }
    double End() const { return start + duration; }
    // Seconds over which the weight rises from 0 at the start and falls to 0 at the end.
    double EaseInDuration() const { return easeIn; }
    double EaseOutDuration() const { return easeOut; }
    void SetEaseInDuration(double seconds) { easeIn = seconds; }
    void SetEaseOutDuration(double seconds) { easeOut = seconds; }
    const std::string& DisplayName() const { return displayName; }
    void SetDisplayName(std::string value) { displayName = std::move(value); }

    TrackAsset& ParentTrack() const { return *track; }
    ClipAsset* Asset() const { return asset.get(); }
    template <class T> T* AssetAs() const { return dynamic_cast<T*>(asset.get()); }

    // True when the play head at `time` is in the clip. A clip covers [start, end); at the end of
    // the timeline (`atTimelineEnd`) a clip that ends there still counts, so it is seen at its end.
    bool Covers(double time, bool atTimelineEnd) const;
    // The clip's weight at `time`: 1 inside, ramping linearly over the ease-in and ease-out, 0 outside.
    float WeightAt(double time, bool atTimelineEnd) const;

private:
    TrackAsset* track;
    std::unique_ptr<ClipAsset> asset;
    double start;
    double duration;
    double easeIn = 0;
    double easeOut = 0;
    std::string displayName;
};

} // namespace Engine
