#pragma once

#include "engine/anim/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Sprite;

// What plays on one track of an AnimationState.
class TrackEntry {
public:
    TrackEntry(int trackIndex, const SkeletonData::Animation& animation, bool loop);

    int TrackIndex() const { return trackIndex; }
    const std::string& AnimationName() const { return animation->name; }
    const SkeletonData::Animation& Animation() const { return *animation; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    // Seconds since the animation was set.
    double TrackTime() const { return trackTime; }
    void SetTrackTime(double seconds) { trackTime = seconds; }
    // A one-pass animation that reached its last frame's end; never true for a looping one.
    bool IsComplete() const { return !loop && trackTime >= animation->Duration(); }
    // The frame shown now: looping ones wrap, one-pass ones stay on their last frame.
    int FrameIndex() const;

private:
    int trackIndex;
    const SkeletonData::Animation* animation;
    bool loop;
    double trackTime = 0;
};

// The animations playing on a skeleton, one per track. The frame shown is the one of the
// highest-numbered track that plays something. Main thread only.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& Data() const { return data; }
    // Plays the animation `name` on `trackIndex` from its first frame, replacing what played there.
    // ArgumentException "Animation not found: <name>" (naming the skeleton and its animations) when
    // the data has none of that name; ArgumentOutOfRangeException for a negative track.
    TrackEntry& SetAnimation(int trackIndex, const std::string& name, bool loop);
    // The entry of a track, or null when nothing plays there.
    TrackEntry* GetCurrent(int trackIndex) const;
    void ClearTrack(int trackIndex);
    void ClearTracks();

    // Moves every track on by `delta` seconds (times TimeScale).
    void Update(double delta);
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value; }

    // The sprite to show in `skin`, or null when no track plays anything.
    std::shared_ptr<Sprite> CurrentFrame(const std::string& skin) const;

private:
    std::shared_ptr<const SkeletonData> data;
    std::vector<std::unique_ptr<TrackEntry>> tracks;
    float timeScale = 1;
};

} // namespace Engine
