/*
 * Shows and hides a stand-alone popup by switching its object, with the two animation flags acting
 * as the permission to do either.
 */
#include "game/ui/popupkit/BasePopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void BasePopup::Awake()
{
    if (Engine::Button* exit = btnExit.Get()) {
        exit->OnClick().AddListener([this] { Hide(); }, Token());
    }
}

void BasePopup::Show(std::function<void()> onShow)
{
    if (!isScale && !isMove) {
        return;
    }
    gameObject().SetActive(true);
    if (onShow) {
        onShow();
    }
}

void BasePopup::Hide(std::function<void()> onHide)
{
    if (!isScale && !isMove) {
        return;
    }
    // Given the check above, not scaling means moving here; a popup with both flags set keeps its
    // position.
    if (!isScale && posMoveStart != Engine::Vector3{}) {
        if (Engine::RectTransform* rect = rtPopup.Get()) {
            rect->SetAnchoredPosition({posMoveStart.x, posMoveStart.y});
        }
    }
    // Runs while the object is still active, so the callback can work with it.
    if (onHide) {
        onHide();
    }
    gameObject().SetActive(false);
}

void BasePopup::RegisterType()
{
    Engine::ComponentType<BasePopup> type("BasePopup");
    RegisterPopupFields(type);
}
