#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A timed list of pointer and key events, played into Input frame by frame (tests,
// demos and the executable's --input-script option). The file is a JSON array:
//
//   [{"frame": 10, "type": "down", "x": 540, "y": 1500},
//    {"frame": 11, "type": "move", "x": 560, "y": 1480},
//    {"time": 1.5, "type": "up", "x": 560, "y": 1480},
//    {"frame": 12, "type": "down", "x": 100, "y": 900, "finger": 1},
//    {"frame": 90, "type": "back"}]
//
// Each entry has exactly one of
// - "frame": a whole number >= 0, the frame counted from the script's start: 0 is
//   the first frame that runs after Input::PlayScript (the first frame of the game
//   for --input-script);
// - "time": seconds >= 0 of game (scaled) time since that first frame; the entry
//   applies in the first frame whose time reaches it.
// "type" is "down", "move" or "up" (which need "x" and "y", logical pixels with y
// down from the top-left) or "back" (the back key pressed in that frame and
// released in the next). "finger" (0 to 9, default 0) picks a finger; finger 0
// alone plays the mouse's part. Entries due in the same frame apply in file order.
class InputScript {
public:
    enum class EventType { Down, Move, Up, Back };

    struct Entry {
        EventType type = EventType::Down;
        std::optional<int64_t> frame;
        std::optional<double> time;
        Vector2 position;
        int finger = 0;
        // Position in the file's array, for messages.
        size_t index = 0;
    };

    static constexpr int MaxFinger = 9;

    InputScript() = default;

    // Throws IOException when the file cannot be read and FormatException, naming
    // the file and the entry index, when the text is not a valid script.
    static InputScript LoadFile(const std::string& path);
    // `sourceName` names the text in messages (a file path or "<inline>").
    static InputScript Parse(std::string_view json, const std::string& sourceName = "<inline>");

    const std::vector<Entry>& Entries() const { return entries; }
    const std::string& SourceName() const { return sourceName; }

private:
    std::vector<Entry> entries;
    std::string sourceName;
};

} // namespace Engine
