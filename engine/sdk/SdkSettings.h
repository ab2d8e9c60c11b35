#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// The keys and identifiers of the phone SDKs (developer keys, application ids, tokens). They are settings, never
// part of the program and never written to a log or a journal: the settings file assets/settings/Sdk.json holds
// one object per SDK, {"attribution": {"devKey": "...", "appID": "..."}, "measurement": {"appToken": "..."}},
// and the environment variable LANTERNFALL_<SDK>_<MEMBER> (the member in upper case, words split at case
// changes: LANTERNFALL_ATTRIBUTION_DEV_KEY, LANTERNFALL_ATTRIBUTION_APP_ID) replaces a file value when it is set
// and not empty. A value given nowhere is empty. Main thread only.
class SdkSettings {
public:
    // <assets folder>/settings/Sdk.json.
    static std::string SettingsFilePath();
    // Reads the settings file; a missing file leaves every value to the environment and logs a warning naming it.
    static std::shared_ptr<SdkSettings> LoadSettings();
    // Reads {"<sdk>": {"<member>": "<text>", ...}, ...}. FormatException naming `sourceName` and the member for
    // malformed JSON, an SDK entry that is not an object or a value that is not a text.
    static std::shared_ptr<SdkSettings> FromJson(std::string_view jsonText, const std::string& sourceName);

    // The environment's value when set and not empty, else the file's, else empty.
    std::string Get(std::string_view sdk, std::string_view member) const;
    // Replaces a file value (tests, tools).
    void Set(std::string sdk, std::string member, std::string value);

    // "LANTERNFALL_ATTRIBUTION_DEV_KEY" for ("attribution", "devKey").
    static std::string EnvironmentName(std::string_view sdk, std::string_view member);

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> values;
};

} // namespace Engine
