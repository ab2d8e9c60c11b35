/*
 * Maintains the track tree and the clips of each track. A track owns its clips and children
 * through unique_ptr, while the lists it returns are fresh vectors of borrowed pointers. Groups
 * take only children and other tracks take only clips, which the two Add methods enforce by
 * throwing.
 */
#include "engine/timeline/TrackAsset.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Engine {

TrackAsset::~TrackAsset() = default;

bool TrackAsset::IsMutedInHierarchy() const
{
    // Starts with the track itself and climbs to the root, so one muted group silences every depth
    // below it.
    for (const TrackAsset* t = this; t != nullptr; t = t->parent) {
        if (t->muted) {
            return true;
        }
    }
    return false;
}

std::vector<TrackAsset*> TrackAsset::GetChildTracks() const
{
    std::vector<TrackAsset*> result;
    for (const auto& c : children) {
        result.push_back(c.get());
    }
    return result;
}

TimelineClip& TrackAsset::GetClip(int index) const
{
    if (index < 0 || index >= ClipCount()) {
        throw ArgumentOutOfRangeException("index", "clip " + std::to_string(index) + " of track '" + name +
                                                       "', which has " + std::to_string(ClipCount()));
    }
    return *clips[static_cast<size_t>(index)];
}

std::vector<TimelineClip*> TrackAsset::GetClips() const
{
    std::vector<TimelineClip*> result;
    for (const auto& c : clips) {
        result.push_back(c.get());
    }
    return result;
}

TimelineClip& TrackAsset::AddClip(std::unique_ptr<ClipAsset> asset, double start, double duration)
{
    if (IsGroup()) {
        throw InvalidOperationException("The group track '" + name + "' can't hold clips");
    }
    auto clip = std::make_unique<TimelineClip>(*this, std::move(asset), start, duration);
    // Taken before the move empties `clip`. The clip lives on the heap, so the reference survives
    // later growth of the vector.
    TimelineClip& ref = *clip;
    // upper_bound finds the first clip that starts later: adding start 1 to starts 0, 1, 2 puts it
    // after the existing 1.
    auto at = std::upper_bound(clips.begin(), clips.end(), start,
                               [](double s, const std::unique_ptr<TimelineClip>& c) { return s < c->Start(); });
    clips.insert(at, std::move(clip));
    return ref;
}

TrackAsset& TrackAsset::AddChildTrack(std::unique_ptr<TrackAsset> child)
{
    if (!IsGroup()) {
        throw InvalidOperationException("Only a group track holds tracks ('" + name + "' is a " + typeName + ")");
    }
    // The back pointer is what IsMutedInHierarchy climbs.
    child->parent = this;
    children.push_back(std::move(child));
    return *children.back();
}

std::unique_ptr<ClipAsset> TrackAsset::CreateClipAsset()
{
    return std::make_unique<ClipAsset>();
}

std::unique_ptr<PlayableBehaviour> TrackAsset::CreateTrackMixer(PlayableGraph&, GameObject&, int)
{
    return std::make_unique<PlayableBehaviour>();
}

} // namespace Engine
