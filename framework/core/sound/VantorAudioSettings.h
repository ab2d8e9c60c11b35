#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

namespace Kelvane::Scripts::Sound {

// The sound service's mixer settings, a JSON asset of the catalog (key "VantorAudio"):
//   { "soundGroups": { "button_click": ["click_button"] },
//     "playlists":   { "home": ["music_background3"] } }
// Each sound group and each playlist names the catalog keys of its clips. Both members are optional.
struct VantorAudioSettings {
    static constexpr const char* Key = "VantorAudio";

    std::map<std::string, std::vector<std::string>> soundGroups;
    std::map<std::string, std::vector<std::string>> playlists;

    // FormatException naming `sourceName` and the member when the document has another shape.
    static VantorAudioSettings Parse(const nlohmann::json& document, const std::string& sourceName);
};

} // namespace Kelvane::Scripts::Sound
