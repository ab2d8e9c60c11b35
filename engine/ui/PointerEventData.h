#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {

// The pointer as the event system hands it to handlers. Positions are logical screen pixels
// (Input's: origin top-left, y down); RectTransformUtility turns them into an element's space.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The object under the pointer, and the handlers of the press and the drag.
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // A press still counts as a click when it is released (no drag started).
    bool eligibleForClick = false;
    bool dragging = false;
    // False: a drag starts with the first move (a slider sets it when it is pressed).
    bool useDragThreshold = true;
    // Seconds of unscaled time at the press.
    double pressTime = 0;
};

} // namespace Engine
