/*
 * Turns a parsed JSON document into two maps from a name to its clip keys, using the same reader
 * for both members. The shape is checked level by level and the first mismatch throws, so a caller
 * gets complete settings or none.
 */
#include "framework/core/sound/VantorAudioSettings.h"

#include "engine/core/Exceptions.h"

#include <nlohmann/json.hpp>

namespace Kelvane::Scripts::Sound {

namespace {

std::map<std::string, std::vector<std::string>> ReadLists(const nlohmann::json& document, const char* member,
                                                          const std::string& sourceName)
{
    std::map<std::string, std::vector<std::string>> lists;
    if (!document.contains(member)) {
        return lists;
    }
    // The const operator[] requires the member to exist, which the check above ensures. A member
    // that is present but null still throws below.
    const nlohmann::json& table = document[member];
    if (!table.is_object()) {
        throw Engine::FormatException(sourceName + ": " + member + ": expected an object of clip lists");
    }
    for (const auto& [name, clips] : table.items()) {
        if (!clips.is_array()) {
            throw Engine::FormatException(sourceName + ": " + member + "." + name + ": expected an array of clip keys");
        }
        // Makes the entry before reading any key, so an empty array leaves a name with no clips.
        std::vector<std::string>& keys = lists[name];
        for (const nlohmann::json& key : clips) {
            if (!key.is_string()) {
                throw Engine::FormatException(sourceName + ": " + member + "." + name + ": clip keys are strings");
            }
            keys.push_back(key.get<std::string>());
        }
    }
    return lists;
}

} // namespace

VantorAudioSettings VantorAudioSettings::Parse(const nlohmann::json& document, const std::string& sourceName)
{
    // Without this check an array or a number would pass as empty settings, because contains() is
    // false for anything but an object.
    if (!document.is_object()) {
        throw Engine::FormatException(sourceName + ": expected an object with \"soundGroups\" and \"playlists\"");
    }
    VantorAudioSettings settings;
    settings.soundGroups = ReadLists(document, "soundGroups", sourceName);
    settings.playlists = ReadLists(document, "playlists", sourceName);
    return settings;
}

} // namespace Kelvane::Scripts::Sound
