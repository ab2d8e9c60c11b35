#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

class Sprite;

// Turns the sprite references that templates hold ("gameplay/boy_Idle_0": an atlas key, a
// slash, a sprite name; or the key of a lone sprite) into sprites. The asset system sets the
// function at start-up; tests set their own. Main thread only.
class SpriteResolver {
public:
    // Returns the sprite, or null when the reference names none (it may also throw).
    using Function = std::function<std::shared_ptr<Sprite>(const std::string& reference)>;

    static void Set(Function function);
    static void Clear();
    static bool IsSet();
    // The sprite for the reference. Throws InvalidOperationException when no resolver is set
    // and KeyNotFoundException naming the reference when it resolves to nothing.
    static std::shared_ptr<Sprite> Resolve(const std::string& reference);
    // "atlas/name" -> {"atlas", "name"} at the last slash; {"", reference} without one.
    static std::pair<std::string, std::string> Split(const std::string& reference);
};

} // namespace Engine
