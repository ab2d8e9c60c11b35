/*
 * Keeps one playing animation per track and turns its elapsed time into a frame. SetAnimation
 * fills a track, Update adds scaled time to each filled one, and CurrentFrame searches from the
 * top track down and picks a sprite by FrameIndex. Entries point into the skeleton data, which the
 * state keeps alive through its shared pointer.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Engine {

TrackEntry::TrackEntry(int trackIndex, const SkeletonData::Animation& animation, bool loop)
    : trackIndex(trackIndex), animation(&animation), loop(loop)
{
}

int TrackEntry::FrameIndex() const
{
    // Also covers an animation without frames, which would otherwise divide by zero in the modulo
    // below.
    int count = animation->FrameCount();
    if (count <= 1) {
        return 0;
    }
    // A little slack so that frame times that add up in doubles do not show a frame one frame late.
    auto step = static_cast<int64_t>(std::floor(trackTime / animation->frameDuration + 1e-9));
    // With 4 frames of 0.1 s at 0.95 s the step is 9: a loop shows frame 9 % 4 = 1, a single pass
    // stays on frame 3.
    if (loop) {
        return static_cast<int>(step % count);
    }
    return static_cast<int>(std::min<int64_t>(step, count - 1));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data(std::move(data)) {}

TrackEntry& AnimationState::SetAnimation(int trackIndex, const std::string& name, bool loop)
{
    if (trackIndex < 0) {
        throw ArgumentOutOfRangeException("trackIndex", "a track index can't be negative");
    }
    if (!data) {
        throw InvalidOperationException("Animation not found: " + name + " (the skeleton has no data)");
    }
    const SkeletonData::Animation* animation = data->FindAnimation(name);
    if (animation == nullptr) {
        std::string known;
        for (const auto& n : data->AnimationNames()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        throw ArgumentException("Animation not found: " + name + " (skeleton '" + data->Id() + "' has " + known + ")");
    }
    // Tracks skipped over stay null: setting track 3 first makes four slots, with 0 to 2 empty.
    if (tracks.size() <= static_cast<size_t>(trackIndex)) {
        tracks.resize(static_cast<size_t>(trackIndex) + 1);
    }
    // Destroys the entry that played here, so pointers and references to it must not be kept.
    // Growing the vector leaves other entries where they are.
    tracks[static_cast<size_t>(trackIndex)] = std::make_unique<TrackEntry>(trackIndex, *animation, loop);
    return *tracks[static_cast<size_t>(trackIndex)];
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const
{
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks.size()) {
        return nullptr;
    }
    return tracks[static_cast<size_t>(trackIndex)].get();
}

void AnimationState::ClearTrack(int trackIndex)
{
    if (trackIndex >= 0 && static_cast<size_t>(trackIndex) < tracks.size()) {
        tracks[static_cast<size_t>(trackIndex)].reset();
    }
}

void AnimationState::ClearTracks()
{
    tracks.clear();
}

void AnimationState::Update(double delta)
{
    double step = delta * timeScale;
    for (auto& entry : tracks) {
        if (entry) {
            entry->SetTrackTime(entry->TrackTime() + step);
        }
    }
}

std::shared_ptr<Sprite> AnimationState::CurrentFrame(const std::string& skin) const
{
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) {
        if (*it) {
            // An entry exists only if SetAnimation found data, so data is not null here.
            const auto& frames = data->Frames(skin, (*it)->Animation());
            // A skin without frames for this animation gives null; lower tracks are not tried.
            if (frames.empty()) {
                return nullptr;
            }
            return frames[static_cast<size_t>((*it)->FrameIndex())];
        }
    }
    return nullptr;
}

} // namespace Engine
