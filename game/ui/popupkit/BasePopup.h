#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <functional>

// The base of the older stand-alone popups: plain components, outside the screen flow, that show and hide by
// activating their object. A popup set to scale or to move shows at once (no animation plays) and hides at
// once; a moving popup goes back to `posMoveStart` (when that is not the zero position) as it hides. With
// neither flag set, Show and Hide do nothing. The exit button, when set, hides the popup. Main thread only.
class BasePopup : public Engine::Component {
public:
    BasePopup() = default;
    BasePopup(const BasePopup&) = default;

    // Template fields. `timeShow`, `timeHide`, `posMoveTo` and `posMoveEnd` are kept for the popups' layouts;
    // nothing reads them.
    Engine::Handle<Engine::RectTransform> rtPopup;
    float timeShow = 0.5f;
    float timeHide = 0.35f;
    Engine::Handle<Engine::Button> btnExit;
    bool isScale = false;
    bool isMove = false;
    Engine::Vector3 posMoveStart;
    Engine::Vector3 posMoveTo;
    Engine::Vector3 posMoveEnd;

    // Wires the exit button to Hide.
    void Awake() override;

    // Activates the popup's object, then runs `onShow` (scaling or moving popups).
    virtual void Show(std::function<void()> onShow = {});
    // Runs `onHide`, then deactivates the popup's object (scaling or moving popups; a moving one first goes
    // back to its start position).
    virtual void Hide(std::function<void()> onHide = {});

    // Registers the fields of BasePopup for the registration of a popup class.
    template <class TType> static void RegisterPopupFields(TType& type)
    {
        type.Field("rtPopup", &BasePopup::rtPopup)
            .Field("timeShow", &BasePopup::timeShow)
            .Field("timeHide", &BasePopup::timeHide)
            .Field("btnExit", &BasePopup::btnExit)
            .Field("isScale", &BasePopup::isScale)
            .Field("isMove", &BasePopup::isMove)
            .Field("posMoveStart", &BasePopup::posMoveStart)
            .Field("posMoveTo", &BasePopup::posMoveTo)
            .Field("posMoveEnd", &BasePopup::posMoveEnd);
    }
    // Registers BasePopup for templates and scenes ("BasePopup", with the fields above).
    static void RegisterType();
};
