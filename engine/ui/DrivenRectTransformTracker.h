#pragma once

#include "engine/scene/Handle.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Object;
class RectTransform;

// Which values of a rectangle a component sets itself (so nothing else should).
enum class DrivenTransformProperties : uint32_t {
    None = 0,
    SizeDeltaX = 1,
    SizeDeltaY = 2,
    SizeDelta = SizeDeltaX | SizeDeltaY,
};

// What a layout component drives: the rectangles it sizes and which of their values, until it
// clears the list (at the start of each layout step, and when it is disabled). It records only;
// a driven value can still be set by anyone.
class DrivenRectTransformTracker {
public:
    void Add(const Object& driver, RectTransform& rect, DrivenTransformProperties properties);
    void Clear() { entries.clear(); }
    // Whether every property asked for is driven on `rect`.
    bool IsDriving(const RectTransform& rect, DrivenTransformProperties properties) const;

private:
    struct Entry {
        Handle<Object> driver;
        Handle<RectTransform> rect;
        uint32_t properties;
    };
    std::vector<Entry> entries;
};

} // namespace Engine
