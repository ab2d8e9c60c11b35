#pragma once

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutSelfController.h"
#include "engine/ui/RectTransform.h"

namespace Kelvane::Scripts::Utilities {

// What the two layout components that size their own rectangle from content share: the axes they
// fit (`fitWidth`, `fitHeight`), the limits (`minValue`, `maxValue`: x for the width, y for the
// height; a maximum of 0 or less means none), whether their source is there (`isValid`, checked
// when enabled), the record of what they drive, and asking for a layout pass. The UI's layout pass
// calls SetLayoutHorizontal, then SetLayoutVertical, every frame; SetDirty asks for a pass now, or,
// while one is running, at the end of the frame.
class LayoutSizeController : public Engine::Component, public Engine::ILayoutSelfController {
public:
    bool isValid = false;
    bool fitWidth = false;
    bool fitHeight = false;
    Engine::Vector2 maxValue;
    Engine::Vector2 minValue;

    void SetDirty();
    // `value` limited to the axis's minimum and maximum (0 horizontal, 1 vertical).
    float Clamp(float value, int axis) const;
    // Equal within the precision of a float (the larger of 1e-6 times the larger magnitude and 8
    // times the smallest positive float).
    static bool Approximately(float a, float b);

    const Engine::DrivenRectTransformTracker& Tracker() const { return tracker; }
    // Its own rectangle (found on its object on first use), or null on a plain Transform.
    Engine::RectTransform* OwnRect();

    void OnEnable() override;
    void OnDisable() override;

protected:
    LayoutSizeController() = default;
    LayoutSizeController(const LayoutSizeController& other);

    // Whether the followed source is set.
    virtual bool HasSource() const = 0;
    // Drives one size of the own rectangle and sets it, keeping the anchors.
    void DriveSize(Engine::RectTransform& rect, Engine::RectAxis axis, float size);

    template <class T> static void RegisterSizeFields(T& type)
    {
        type.Field("fitWidth", &LayoutSizeController::fitWidth)
            .Field("fitHeight", &LayoutSizeController::fitHeight)
            .Field("maxValue", &LayoutSizeController::maxValue)
            .Field("minValue", &LayoutSizeController::minValue);
    }

    Engine::DrivenRectTransformTracker tracker;

private:
    Engine::Task<void> MarkAtEndOfFrame(Engine::LifetimeToken owner);

    Engine::Handle<Engine::RectTransform> rectTransform;
};

} // namespace Kelvane::Scripts::Utilities
