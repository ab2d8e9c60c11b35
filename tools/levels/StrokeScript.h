#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// One stroke as a player draws it: the finger goes down on the boy, rests while the touch machine prepares
// the stroke, moves along the path at an even speed, rests again while the pencil catches up, and lifts.
struct Stroke {
    int64_t pressFrame = 0;
    // Level positions: the first is where the boy stands, the others the path's corners.
    std::vector<Engine::Vector2> path;
    // Finger speed, level units per second.
    float speed = 3;
    // Frames the finger rests after going down and before lifting.
    int holdFrames = 12;
    int settleFrames = 12;
    // The finger's position is written every this many frames while it moves (and where it stops).
    int moveEvery = 2;
};

// Writes strokes as input script entries ("frame" entries, screen points through `toScreen`, rounded to an
// eighth of a pixel so that the file reads back to the very same numbers).
class StrokeScript {
public:
    using ToScreen = std::function<Engine::Vector2(Engine::Vector2)>;

    // Appends the stroke's entries; returns the frame of its release.
    static int64_t Append(const Stroke& stroke, const ToScreen& toScreen,
                          std::vector<Engine::InputScript::Entry>& script);
    // The script as the executable's --input-script file: a JSON array, one entry per line.
    static std::string ToJson(const std::vector<Engine::InputScript::Entry>& script);
};

} // namespace Lanternfall::Levels
