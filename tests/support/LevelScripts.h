#pragma once

// Input scripts for levels, as the stored solutions are written: a stroke presses on its first point, rests 12
// frames, drags through the points at 3 units a second (a move every other frame) and lifts 10 frames after the
// last move. Points are level positions (before OffsetMap), put on the logical 1080 x 1920 screen through the
// level camera for a level `levelWidth` cells wide. Frames count from the first frame after the level's build.

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "game/gameplay/camera/LevelCamera.h"
#include "game/model/blueprint/LevelDataRecord.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace GameTesting {

class LevelScript {
public:
    explicit LevelScript(int levelWidth) : view(GamePlay::LevelCamera::View(1080, 1920, levelWidth)) {}

    // Adds a stroke through `points` starting at `frame`; gives the frame of its lift.
    int Stroke(int frame, const std::vector<Engine::Vector2>& points)
    {
        Add(frame, "down", points.front());
        int f = frame + 14;
        Engine::Vector2 at = points.front();
        for (size_t i = 1; i < points.size(); ++i) {
            while (Engine::Vector2::Distance(at, points[i]) > 1e-5f) {
                at = Engine::Vector2::MoveTowards(at, points[i], 0.1f);
                Add(f, "move", at);
                f += 2;
            }
        }
        Add(f + 10, "up", at);
        return f + 10;
    }

    Engine::InputScript Script() const { return Engine::InputScript::Parse(events.dump(), "level script"); }

private:
    void Add(int frame, const char* type, Engine::Vector2 level)
    {
        Engine::Vector2 screen = GamePlay::LevelCamera::LevelToScreen(view, {0, 0, 0}, level);
        events.push_back({{"frame", frame}, {"type", type}, {"x", screen.x}, {"y", screen.y}});
    }

    Engine::CameraView view;
    nlohmann::json events = nlohmann::json::array();
};

// A corridor of `width` cells along y = 0, closed all round, cells at x = 0 .. width - 1, shifted so it is
// centred; `elements` as (id, x) pairs on it.
inline BlueprintLocal::LevelDataRecord
Corridor(int id, int width, const std::vector<std::pair<std::string, float>>& elements, bool night = false)
{
    nlohmann::json cells = nlohmann::json::array();
    const float first = -(width - 1) / 2.0f;
    for (int i = 0; i < width; ++i) {
        cells.push_back({{"flags", {true, true, i == 0, i == width - 1}}, {"xPos", first + i}, {"yPos", 0}});
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, x] : elements) {
        list.push_back({{"elementID", key}, {"xPos", x}, {"yPos", 0}});
    }
    BlueprintLocal::LevelDataRecord record;
    record.LevelID = id;
    record.LevelSize = {static_cast<float>(width), 1};
    record.IsNight = night;
    record.TileData = cells.dump();
    record.ElementData = list.dump();
    record.Character = "boy";
    return record;
}

} // namespace GameTesting
