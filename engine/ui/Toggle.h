#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;

// An on/off widget: a tap flips isOn and runs the value-changed listeners with the new value;
// its check graphic shows only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool IsOn() const { return isOn; }
    // Runs the listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    UIEvent<bool>& OnValueChanged() { return onValueChanged; }
    Graphic* CheckGraphic() const { return graphic.Get(); }
    void SetCheckGraphic(Graphic* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

    static void RegisterType();

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = true;
    Handle<Graphic> graphic;
    UIEvent<bool> onValueChanged;
};

} // namespace Engine
