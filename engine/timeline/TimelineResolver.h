#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class TimelineAsset;

// Turns the timeline keys that templates hold ("timeline": "HomeIntro") into timeline assets. The
// start-up wiring sets the function (through the asset catalog); tests set their own. Main thread only.
class TimelineResolver {
public:
    // Returns the asset, or null when the key names none (it may also throw).
    using Function = std::function<std::shared_ptr<TimelineAsset>(const std::string& key)>;

    static void Set(Function function);
    static void Clear();
    static bool IsSet();
    // InvalidOperationException when no resolver is set, KeyNotFoundException naming the key when it
    // resolves to nothing.
    static std::shared_ptr<TimelineAsset> Resolve(const std::string& key);
};

} // namespace Engine
