#pragma once

namespace Engine {

// A component that sizes its own object's rectangle in the UI's layout pass. The pass calls, for
// every element, after its content size fitter and before its layout group: SetLayoutHorizontal on
// each enabled self-controller of the element, then SetLayoutVertical on each, so the vertical step
// sees the width the horizontal one set. A component takes part by deriving from this as well as
// from Component.
class ILayoutSelfController {
public:
    virtual ~ILayoutSelfController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

} // namespace Engine
