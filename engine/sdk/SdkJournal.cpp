/*
 * Appends records to a JSON-lines file and reads such files back. Write puts the time and the
 * frame before the record's members, then opens, appends to and closes the file for that one line,
 * so no handle is held between calls. ReadLines needs no journal object and is strict: the first
 * bad line throws, and the lines read before it are lost.
 */
#include "engine/sdk/SdkJournal.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Engine {

namespace {

std::string UtcText(Time::WallClock::time_point at)
{
    using namespace std::chrono;
    const auto sinceEpoch = at.time_since_epoch();
    // Rounding down rather than toward zero keeps the milliseconds from 0 to 999 even before 1970:
    // -0.25 s becomes second -1 and 750 ms.
    const auto seconds = floor<std::chrono::seconds>(sinceEpoch);
    const auto millis = duration_cast<milliseconds>(sinceEpoch - seconds).count();
    const std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm parts{};
    ::gmtime_r(&whole, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
    return text;
}

// Appends `line` to the file, creating it (and its folder) readable by the user only.
bool AppendLine(const std::string& path, const std::string& line)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // Reached only for a folder that was missing; the mode of an existing one is left alone.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // write may take fewer bytes than asked, so the loop goes on from the first unwritten byte.
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

} // namespace

std::string SdkJournal::PathFor(std::string_view name)
{
    return Paths::DataFolder() + "/sdk/" + std::string(name) + ".jsonl";
}

SdkJournal::SdkJournal(std::string path) : path(std::move(path)) {}

void SdkJournal::Write(const nlohmann::ordered_json& record)
{
    nlohmann::ordered_json line;
    line["utc"] = UtcText(Time::UtcNow());
    line["frame"] = Time::FrameCount();
    // A record member called "utc" or "frame" replaces the value set above but keeps its place in
    // front.
    for (const auto& [key, value] : record.items()) {
        line[key] = value;
    }
    if (Paths::IsInUnusableDataFolder(path)) {
        // The data folder's own warning said that nothing is written there this run.
        return;
    }
    // The append comes first in the condition, so later lines are still tried after a failure; the
    // flag only limits the warning to one.
    if (!AppendLine(path, line.dump() + "\n") && !failureLogged) {
        failureLogged = true;
        Log::Warning("[SDK] Cannot write the journal " + path + "; its lines are dropped");
    }
}

std::vector<nlohmann::ordered_json> SdkJournal::ReadLines(const std::string& path)
{
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream file(path, std::ios::binary);
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        // Empty lines are counted before they are skipped, so the number in the message matches
        // the file.
        ++number;
        if (text.empty()) {
            continue;
        }
        nlohmann::ordered_json line = nlohmann::ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            throw FormatException(path + ", line " + std::to_string(number) + ": not a JSON object");
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace Engine
