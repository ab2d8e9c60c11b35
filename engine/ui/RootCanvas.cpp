/*
 * Builds a canvas object and, in Awake, gives it three child roots. Each root is a handle filled
 * in one of three ways: kept when already alive, else bound to a child of the fixed name, else
 * made as a new stretched child.
 */
#include "engine/ui/RootCanvas.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RootCanvas& RootCanvas::Create(std::string name, int sortingOrder)
{
    // Awake needs a RectTransform and makes no roots without one.
    GameObject& go = GameObject::Create<RectTransform>(std::move(name));
    go.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    return go.AddComponent<RootCanvas>();
}

void RootCanvas::Awake()
{
    auto* self = RectTransform::Of(gameObject());
    if (self == nullptr) {
        Log::Error("RootCanvas on \"" + Name() + "\" needs a RectTransform; its roots were not made");
        return;
    }
    auto make = [&](Handle<RectTransform>& slot, const char* rootName) {
        if (slot.IsAlive()) {
            return;
        }
        // A child of that name (a template's or a scene's own) is the root.
        if (Transform* named = self->Find(rootName); named != nullptr && RectTransform::Of(named->gameObject())) {
            slot = Handle<RectTransform>(RectTransform::Of(named->gameObject()));
            return;
        }
        GameObject& root = GameObject::Create<RectTransform>(rootName, self);
        auto* rt = RectTransform::Of(root);
        rt->Stretch();
        slot = Handle<RectTransform>(rt);
    };
    make(showRoot, "ShowRoot");
    // Must be worked out before make, which fills the handle. A closed root that was there already
    // keeps its own settings.
    bool madeClosed = !closedRoot.IsAlive() && self->Find("ClosedRoot") == nullptr;
    make(closedRoot, "ClosedRoot");
    make(overlayRoot, "OverlayRoot");
    if (madeClosed) {
        auto& group = closedRoot->gameObject().AddComponent<CanvasGroup>();
        group.SetAlpha(0);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    }
    // A root found by name can stand anywhere among the children, so the overlay root is moved to
    // the end in every case.
    overlayRoot->SetAsLastSibling();
}

void RootCanvas::RegisterType()
{
    ComponentType<RootCanvas> type("RootCanvas");
    type.Field("showRoot", &RootCanvas::showRoot);
    type.Field("closedRoot", &RootCanvas::closedRoot);
    type.Field("overlayRoot", &RootCanvas::overlayRoot);
}

} // namespace Engine
