#pragma once

#include "engine/timeline/TrackAsset.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A timeline: tracks of clips laid out in time, played by a PlayableDirector. Read from JSON:
//
//   { "duration": 0.5,                       (optional: else the end of the last clip)
//     "tracks": [
//       { "type": "AlphaTrack", "name": "Fade", "muted": false, "params": { ...track settings },
//         "clips": [ { "name": "In", "start": 0, "duration": 0.3, "easeIn": 0, "easeOut": 0,
//                      "params": { "from": 0, "to": 1, "ease": "OutQuad" } } ] },
//       { "type": "GroupTrack", "name": "Panel", "children": [ ...tracks ] } ] }
//
// "type" names a registered track type (TrackTypes); "params" are read by the track type and by
// its clips' assets. Times are seconds. Malformed files raise FormatException naming the file and
// the place ("timelines/intro.json: tracks[0].clips[1].start: expected a number, got a string"). A
// track of a type nobody registered is left out with an error line naming the file and the place,
// and the rest of the timeline loads.
class TimelineAsset {
public:
    explicit TimelineAsset(std::string sourceName = {});
    ~TimelineAsset();
    TimelineAsset(const TimelineAsset&) = delete;
    TimelineAsset& operator=(const TimelineAsset&) = delete;

    static std::shared_ptr<TimelineAsset> Parse(std::string_view jsonText, const std::string& sourceName);
    // `path` is where the timeline sits inside its file, for messages (an inline timeline of a template).
    static std::shared_ptr<TimelineAsset> FromJson(const nlohmann::json& json, const std::string& sourceName,
                                                   const std::string& path = {});
    // IOException when the file can't be read, FormatException as Parse.
    static std::shared_ptr<TimelineAsset> LoadFile(const std::string& path);

    const std::string& SourceName() const { return sourceName; }
    // The set duration, or the end of the last clip (0 without clips).
    double Duration() const;
    void SetDuration(std::optional<double> seconds) { explicitDuration = seconds; }

    std::vector<TrackAsset*> GetRootTracks() const;
    // Every track that is not a group, depth first in file order: the timeline's outputs.
    std::vector<TrackAsset*> GetOutputTracks() const;
    int OutputTrackCount() const;
    // The output track at `index`, or null when the index is not below the count.
    TrackAsset* GetOutputTrack(int index) const;
    // The first output track of that name, or null.
    TrackAsset* FindTrack(std::string_view name) const;

    // Building in code: adds a track at the top level or under a group track.
    TrackAsset& AddTrack(std::unique_ptr<TrackAsset> track, TrackAsset* group = nullptr);
    template <class T> T& CreateTrack(std::string name, TrackAsset* group = nullptr)
    {
        auto track = std::make_unique<T>();
        track->SetName(std::move(name));
        return static_cast<T&>(AddTrack(std::move(track), group));
    }

private:
    std::string sourceName;
    std::optional<double> explicitDuration;
    std::vector<std::unique_ptr<TrackAsset>> tracks;
};

} // namespace Engine
