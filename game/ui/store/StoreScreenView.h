#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
class UIImage;
} // namespace Engine

namespace UI::Screen {

// The store's view, placed in the home scene. Each tab panel holds a horizontal scroll list whose first child's
// first child is the content that holds the pages, with its previous and next page buttons. The tab buttons come
// in pairs: decorationTabBtn1 and themeTabBtn2 are the looks of the open tab, themeTabBtn1 and decorationTabBtn2
// those of the tab to switch to. The watch-advert button's first child is its text. `shopContainer` is what the
// screen's aspect scales.
class StoreScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* BackBtn() const { return backBtn.Get(); }
    Engine::Text* CoinAmountTxt() const { return coinAmountTxt.Get(); }
    Engine::ScrollRect* DecorationScrollView() const { return decorationScrollView.Get(); }
    Engine::ScrollRect* ThemeScrollView() const { return themeScrollView.Get(); }
    Engine::Button* DecorationNextPageBtn() const { return decorationNextPageBtn.Get(); }
    Engine::Button* DecorationPrePageBtn() const { return decorationPrePageBtn.Get(); }
    Engine::Button* ThemeNextPageBtn() const { return themeNextPageBtn.Get(); }
    Engine::Button* ThemePrePageBtn() const { return themePrePageBtn.Get(); }
    Engine::Button* DecorationTabBtn1() const { return decorationTabBtn1.Get(); }
    Engine::Button* ThemeTabBtn1() const { return themeTabBtn1.Get(); }
    Engine::Button* DecorationTabBtn2() const { return decorationTabBtn2.Get(); }
    Engine::Button* ThemeTabBtn2() const { return themeTabBtn2.Get(); }
    Engine::GameObject* DecorationObj() const { return decorationObj.Get(); }
    Engine::GameObject* ThemeObj() const { return themeObj.Get(); }
    Engine::Button* WatchAdBtn() const { return watchAdBtn.Get(); }
    Engine::Button* SelectBtn() const { return selectBtn.Get(); }
    Engine::UIImage* CurrentItemImg() const { return currentItemImg.Get(); }
    Engine::RectTransform* ShopContainer() const { return shopContainer.Get(); }

    // The content of a scroll list (its first child's first child), or null.
    static Engine::RectTransform* ContentOf(const Engine::ScrollRect* list);

    // Registers the view for templates: BaseView's fields and the references above by their field names.
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> backBtn;
    Engine::Handle<Engine::Text> coinAmountTxt;
    Engine::Handle<Engine::ScrollRect> decorationScrollView;
    Engine::Handle<Engine::ScrollRect> themeScrollView;
    Engine::Handle<Engine::Button> decorationNextPageBtn;
    Engine::Handle<Engine::Button> decorationPrePageBtn;
    Engine::Handle<Engine::Button> themeNextPageBtn;
    Engine::Handle<Engine::Button> themePrePageBtn;
    Engine::Handle<Engine::Button> decorationTabBtn1;
    Engine::Handle<Engine::Button> themeTabBtn1;
    Engine::Handle<Engine::Button> decorationTabBtn2;
    Engine::Handle<Engine::Button> themeTabBtn2;
    Engine::Handle<Engine::GameObject> decorationObj;
    Engine::Handle<Engine::GameObject> themeObj;
    Engine::Handle<Engine::Button> watchAdBtn;
    Engine::Handle<Engine::Button> selectBtn;
    Engine::Handle<Engine::UIImage> currentItemImg;
    Engine::Handle<Engine::RectTransform> shopContainer;
};

} // namespace UI::Screen
