/*
 * Turns a stroke in level units into timed finger events, and a list of such events into JSON
 * text. One frame counter runs through press, hold, movement and settling, and positions are
 * converted to screen points and rounded before they are stored, so the JSON step only prints
 * them.
 */
#include "tools/levels/StrokeScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

using Engine::InputScript;
using Engine::Vector2;

// For example, 10.3 times 8 is 82.4, which rounds to 82 and gives 10.25.
float Eighth(float value)
{
    return std::round(value * 8.0f) / 8.0f;
}

// An eighth of a pixel has at most three decimals: written in full, without trailing zeros.
std::string Number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    std::string text = buffer;
    // The decimal point stops this loop, so 100.000 keeps its whole zeros and ends as 100.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    // Negative zero prints as -0.000 and would otherwise be left as -0.
    return text == "-0" ? "0" : text;
}

InputScript::Entry Entry(InputScript::EventType type, int64_t frame, Vector2 screen)
{
    InputScript::Entry entry;
    entry.type = type;
    entry.frame = frame;
    entry.position = {Eighth(screen.x), Eighth(screen.y)};
    return entry;
}

} // namespace

int64_t StrokeScript::Append(const Stroke& stroke, const ToScreen& toScreen, std::vector<InputScript::Entry>& script)
{
    int64_t frame = stroke.pressFrame;
    Vector2 finger = stroke.path.empty() ? Vector2{} : stroke.path.front();
    script.push_back(Entry(InputScript::EventType::Down, frame, toScreen(finger)));
    frame += stroke.holdFrames;
    // Speed 3 gives 0.05 units a frame, about 20 frames per unit. It must be above zero, or the
    // loop below never reaches its corner.
    const float perFrame = stroke.speed / 60.0f;
    const int every = std::max(1, stroke.moveEvery);
    int moved = 0;
    for (size_t corner = 1; corner < stroke.path.size(); ++corner) {
        Vector2 to = stroke.path[corner];
        while (Vector2::Distance(finger, to) > 1e-4f) {
            // A step ends at the corner even when shorter than perFrame; the unused travel is not
            // carried into the next segment.
            finger = Vector2::MoveTowards(finger, to, perFrame);
            ++frame;
            bool last = corner + 1 == stroke.path.size() && Vector2::Distance(finger, to) <= 1e-4f;
            // The count runs on across corners, so an inner corner may fall between two entries;
            // only the path's end is forced out.
            if (++moved % every == 0 || last) {
                script.push_back(Entry(InputScript::EventType::Move, frame, toScreen(finger)));
            }
        }
    }
    frame += stroke.settleFrames;
    script.push_back(Entry(InputScript::EventType::Up, frame, toScreen(finger)));
    return frame;
}

std::string StrokeScript::ToJson(const std::vector<InputScript::Entry>& script)
{
    std::ostringstream text;
    text << "[";
    for (size_t i = 0; i < script.size(); ++i) {
        const auto& entry = script[i];
        const char* type = entry.type == InputScript::EventType::Down   ? "down"
                           : entry.type == InputScript::EventType::Move ? "move"
                           : entry.type == InputScript::EventType::Up   ? "up"
                                                                        : "back";
        text << (i == 0 ? "" : ",\n ") << "{\"frame\": " << entry.frame.value_or(0) << ", \"type\": \"" << type << "\"";
        if (entry.type != InputScript::EventType::Back) {
            text << ", \"x\": " << Number(entry.position.x) << ", \"y\": " << Number(entry.position.y);
        }
        text << "}";
    }
    text << "]\n";
    return text.str();
}

} // namespace Lanternfall::Levels
