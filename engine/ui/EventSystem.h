#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace Engine {

// Turns the pointer (Input's primary contact: the left mouse button or the first finger) into UI
// events, once a frame in its Update. One per scene; the first one enabled is Current() and is
// the only one that works. Switched off (the component disabled) it delivers nothing; a press or
// drag in progress at that moment is ended (pointer up, end of drag, no click), and hovering is
// brought up to date when it is switched on again.
//
// Each frame: the UI's layout is brought up to date and the pointer is cast against the
// canvases, top-most graphic first (RaycastAll). Then, in order:
//  - a release of the previous press;
//  - enter and exit to every object the pointer enters or leaves, leaf first;
//  - a new press: pointer down to the nearest down handler from the hit object up (the press),
//    initialize-potential-drag to the nearest drag handler;
//  - while pressed, a drag begins once the pointer has moved pixelDragThreshold logical pixels
//    from the press (or at once when the drag handler asked so): begin-drag to the drag
//    handler; the press then gets its pointer up and loses its click; drag events follow every
//    move;
//  - a release: pointer up to the press, a click when the release is over the press's click
//    handler and no drag started, then end-drag.
class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = default;
    ~EventSystem() override;

    // The working event system, or null when none is enabled.
    static EventSystem* Current();

    int PixelDragThreshold() const { return pixelDragThreshold; }
    // At least 0.
    void SetPixelDragThreshold(int value);

    // True when the pointer is over a UI graphic that takes the pointer (a raycast target not
    // behind a canvas group that lets it through). Works whether or not the system is switched on.
    bool IsPointerOverGameObject() const;
    // Every raycast-target graphic under a screen point, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    // The pointer as the last frame left it.
    const PointerEventData& Pointer() const { return pointer; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    void ProcessPress(GameObject* target);
    void ProcessRelease(GameObject* target);
    void ProcessHover(GameObject* target);
    void ProcessDrag();
    // Pointer up and end of drag for a press that is cut short (no click).
    void CancelPress();
    bool Working() const;

    int pixelDragThreshold = 10;
    PointerEventData pointer;
    bool pressActive = false;
    bool hasPosition = false;
    std::vector<Handle<GameObject>> hovered;
    uint64_t enableSequence = 0;
};

} // namespace Engine
