#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class SkeletonData;

// Turns the skeleton ids that templates hold ("skeletonData": "boy") into skeleton data. The
// start-up wiring sets the function (through the asset catalog); tests set their own. Main thread only.
class SkeletonDataResolver {
public:
    // Returns the data, or null when the id names none (it may also throw).
    using Function = std::function<std::shared_ptr<SkeletonData>(const std::string& id)>;

    static void Set(Function function);
    static void Clear();
    static bool IsSet();
    // InvalidOperationException when no resolver is set, KeyNotFoundException naming the id when it
    // resolves to nothing.
    static std::shared_ptr<SkeletonData> Resolve(const std::string& id);
};

} // namespace Engine
