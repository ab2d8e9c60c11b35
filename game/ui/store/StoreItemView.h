#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UIImage.h"
#include "framework/screenflow/view/IUIView.h"

namespace UI::Screen {

// What the store's item views (DecorationItem, ThemeItem) hold: the picture, the locked face (its first child
// is the unlock-by-advert button) and the unlocked face (child 0 the owned button, child 1 the selected button,
// child 2 the sale panel, whose child 1 is the buy button with the price text as its first child). It tells when
// its object is destroyed, so that what listens for it can stop.
class StoreItemView : public Engine::Component, public Kelvane::Scripts::MVP::IUIView {
public:
    static constexpr int OwnedButtonIndex = 0;
    static constexpr int SelectedButtonIndex = 1;
    static constexpr int SalePanelIndex = 2;
    static constexpr int BuyButtonIndex = 1;

    Engine::UIImage* ItemImg() const { return itemImg.Get(); }
    Engine::GameObject* NotUnlockedObj() const { return notUnlockedObj.Get(); }
    Engine::GameObject* HaveUnlockedObj() const { return haveUnlockedObj.Get(); }

    Engine::CallbackList<>& ViewDidDestroy() { return viewDidDestroy; }
    void OnDestroy() override { viewDidDestroy.Invoke(); }

protected:
    StoreItemView() = default;
    StoreItemView(const StoreItemView& other)
        : Component(other), itemImg(other.itemImg), notUnlockedObj(other.notUnlockedObj),
          haveUnlockedObj(other.haveUnlockedObj)
    {
    }

    template <class T> static void RegisterItemFields(Engine::ComponentType<T>& type)
    {
        type.Field("itemImg", &StoreItemView::itemImg)
            .Field("notUnlockedObj", &StoreItemView::notUnlockedObj)
            .Field("haveUnlockedObj", &StoreItemView::haveUnlockedObj);
    }

private:
    Engine::Handle<Engine::UIImage> itemImg;
    Engine::Handle<Engine::GameObject> notUnlockedObj;
    Engine::Handle<Engine::GameObject> haveUnlockedObj;
    Engine::CallbackList<> viewDidDestroy;
};

} // namespace UI::Screen
