#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

// Tells the layout group above an element what size it wants, or to leave it out. A negative
// preferred size means none: the group then takes the element's current size (or, for an
// element with a layout group of its own, that group's preferred size).
class LayoutElement : public Component {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { ignoreLayout = value; }
    float PreferredWidth() const { return preferredWidth; }
    void SetPreferredWidth(float value);
    float PreferredHeight() const { return preferredHeight; }
    void SetPreferredHeight(float value);

    // The size a layout group gives `element` along an axis (0 horizontal, 1 vertical).
    static float PreferredSizeOf(const RectTransform& element, int axis);
    // False for inactive elements and those that ignore layout.
    static bool TakesPartInLayout(const RectTransform& element);

    static void RegisterType();

private:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

} // namespace Engine
