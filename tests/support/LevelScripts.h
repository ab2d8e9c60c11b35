#pragma once

// Input scripts for levels, as the stored solutions are written: a stroke presses on its first point, rests 12
// frames, drags through the points at 3 units a second (a move every other frame) and lifts 10 frames after the
// last move. Points are level positions (before OffsetMap), put on the logical 1080 x 1920 screen through the
// level camera for a level `levelWidth` cells wide. Frames count from the first frame after the level's build.

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "game/gameplay/camera/LevelCamera.h"

#include <nlohmann/json.hpp>

#include <string>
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

} // namespace GameTesting
