/*
 * Reads the JSON text of an input script into a checked list of entries. LoadFile fetches the text
 * and hands it to Parse, which passes each array element to ReadEntry; the small readers below it
 * check single fields and report through FailEntry. Reading stops at the first fault with an
 * exception, so a caller gets either a complete script or none.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Marked noreturn so that ReadType can end on this call without returning a value. The index
// counts from zero, so the first entry is reported as entry 0.
[[noreturn]] void FailEntry(const std::string& source, size_t index, const std::string& what)
{
    throw FormatException("Input script '" + source + "' entry " + std::to_string(index) + ": " + what);
}

// The key must be present, because at() would otherwise throw the JSON library's own exception
// instead of FormatException. ReadEntry checks with contains() first.
double ReadNumber(const Json& entry, const char* key, const std::string& source, size_t index)
{
    const Json& value = entry.at(key);
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        FailEntry(source, index, std::string("\"") + key + "\" must be a finite number");
    }
    return value.get<double>();
}

InputScript::EventType ReadType(const Json& entry, const std::string& source, size_t index)
{
    auto it = entry.find("type");
    if (it == entry.end()) {
        FailEntry(source, index, "missing \"type\" (one of \"down\", \"move\", \"up\", \"back\")");
    }
    if (!it->is_string()) {
        FailEntry(source, index, "\"type\" must be a text");
    }
    const std::string& type = it->get_ref<const std::string&>();
    // The comparison is case-sensitive, so "Down" is refused.
    if (type == "down") {
        return InputScript::EventType::Down;
    }
    if (type == "move") {
        return InputScript::EventType::Move;
    }
    if (type == "up") {
        return InputScript::EventType::Up;
    }
    if (type == "back") {
        return InputScript::EventType::Back;
    }
    FailEntry(source, index, "unknown \"type\" \"" + type + "\" (one of \"down\", \"move\", \"up\", \"back\")");
}

InputScript::Entry ReadEntry(const Json& value, const std::string& source, size_t index)
{
    if (!value.is_object()) {
        FailEntry(source, index, "expected an object");
    }
    // Without this check a misspelt optional field would go unnoticed: "fingr" would leave the
    // finger at 0.
    for (const auto& [key, field] : value.items()) {
        if (key != "frame" && key != "time" && key != "type" && key != "x" && key != "y" && key != "finger") {
            FailEntry(source, index, "unknown field \"" + key + "\"");
        }
    }

    InputScript::Entry entry;
    entry.index = index;
    entry.type = ReadType(value, source, index);

    bool hasFrame = value.contains("frame");
    bool hasTime = value.contains("time");
    // Equal flags mean both or neither. Afterwards exactly one of the two optionals is set, which
    // IsDue in Input.cpp relies on when it dereferences `time` because `frame` is empty.
    if (hasFrame == hasTime) {
        FailEntry(source, index, "needs exactly one of \"frame\" and \"time\"");
    }
    if (hasFrame) {
        const Json& frame = value.at("frame");
        // The JSON library holds 10.0 as a floating-point number, so it is refused although its
        // value is whole.
        if (!frame.is_number_integer() || frame.get<int64_t>() < 0) {
            FailEntry(source, index, "\"frame\" must be a whole number >= 0");
        }
        entry.frame = frame.get<int64_t>();
    } else {
        double time = ReadNumber(value, "time", source, index);
        if (time < 0) {
            FailEntry(source, index, "\"time\" must be >= 0");
        }
        entry.time = time;
    }

    if (entry.type != InputScript::EventType::Back) {
        if (!value.contains("x") || !value.contains("y")) {
            FailEntry(source, index, "a pointer event needs \"x\" and \"y\"");
        }
        entry.position = {static_cast<float>(ReadNumber(value, "x", source, index)),
                          static_cast<float>(ReadNumber(value, "y", source, index))};
    }

    if (value.contains("finger")) {
        const Json& finger = value.at("finger");
        // The range is tested on the 64-bit value before it is narrowed to int, so 4294967296 is
        // refused and cannot wrap to 0.
        if (!finger.is_number_integer() || finger.get<int64_t>() < 0 ||
            finger.get<int64_t>() > InputScript::MaxFinger) {
            FailEntry(source, index,
                      "\"finger\" must be a whole number from 0 to " + std::to_string(InputScript::MaxFinger));
        }
        entry.finger = finger.get<int>();
    }
    return entry;
}

} // namespace

InputScript InputScript::LoadFile(const std::string& path)
{
    // With an error code this overload does not throw. A path that does not exist gives false here
    // and fails when the stream is opened.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        // A folder opens as a stream that reads nothing, which would be reported as invalid JSON.
        throw IOException("Input script '" + path + "' is a folder, not a file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw IOException("Input script '" + path + "' could not be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw IOException("Input script '" + path + "' could not be read");
    }
    return Parse(text.str(), path);
}

// An empty array is a valid script with no entries. Empty text is not valid JSON and throws, which
// is also how an empty file ends up.
InputScript InputScript::Parse(std::string_view json, const std::string& sourceName)
{
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        // A syntax error, or a number too large for a double (out of range).
        throw FormatException("Input script '" + sourceName + "' is not valid JSON: " + e.what());
    }
    if (!root.is_array()) {
        throw FormatException("Input script '" + sourceName + "' must be a JSON array of events");
    }
    InputScript script;
    script.sourceName = sourceName;
    script.entries.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        script.entries.push_back(ReadEntry(root[i], sourceName, i));
    }
    return script;
}

} // namespace Engine
