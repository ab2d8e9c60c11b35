#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The file in which a local SDK stand-in writes what the game asked of it: one JSON object per line (JSON
// lines), appended, so a run's calls can be read back by tests and people. Each line starts with "utc" (the wall
// clock, ISO 8601 with milliseconds, "2024-05-01T12:00:00.125Z") and "frame" (Time::FrameCount()), followed by
// the record's own members in their order. Journals hold no secrets: the stand-ins write whether a key was
// given, never the key. The folder and the file are created on the first line, readable by the user only.
// Main thread only.
class SdkJournal {
public:
    // <data folder>/sdk/<name>.jsonl ("attribution" -> .../sdk/attribution.jsonl).
    static std::string PathFor(std::string_view name);

    explicit SdkJournal(std::string path);

    const std::string& Path() const { return path; }

    // Appends one line. A file that cannot be written logs one warning naming it; the lines are then dropped.
    // Nothing is written, and nothing logged, in a data folder that cannot be used (Paths::IsInUnusableDataFolder).
    void Write(const nlohmann::ordered_json& record);

    // Every line of a journal file, in order; a missing file has none. Throws FormatException naming the file
    // and the line for a line that is not a JSON object.
    static std::vector<nlohmann::ordered_json> ReadLines(const std::string& path);

private:
    std::string path;
    bool failureLogged = false;
};

} // namespace Engine
