#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class UIImage;
class UIParticleSystem;
} // namespace Engine

namespace UI::Popup {

// The view that the gift claim and the buy offer share ("OfferItemPopupView"), one copy per presenter: a title,
// try-it (a rewarded advert) and buy (with the price) buttons, close, the background picture, the item shown as a
// decoration (decorObj, with targetSprite) or as a theme (themeObj, with themeImg), and the light effect behind
// it. The template shows buy and hides try-it.
class OfferItemPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Text* TitleTxt() const { return titleTxt.Get(); }
    Engine::Button* TryItBtn() const { return tryItBtn.Get(); }
    Engine::Button* BuyBtn() const { return buyBtn.Get(); }
    Engine::Text* PriceTxt() const { return priceTxt.Get(); }
    Engine::Button* CloseBtn() const { return closeBtn.Get(); }
    Engine::UIImage* BackgroundImg() const { return backgroundImg.Get(); }
    Engine::GameObject* DecorObj() const { return decorObj.Get(); }
    Engine::UIImage* TargetSprite() const { return targetSprite.Get(); }
    Engine::GameObject* ThemeObj() const { return themeObj.Get(); }
    Engine::UIImage* ThemeImg() const { return themeImg.Get(); }
    Engine::UIParticleSystem* LightFx() const { return lightFx.Get(); }

    // Registers the view for templates: the BaseView fields and "titleTxt", "tryItBtn", "buyBtn", "priceTxt",
    // "closeBtn", "backgroundImg", "decorObj", "targetSprite", "themeObj", "themeImg", "lightFx".
    static void RegisterType();

private:
    Engine::Handle<Engine::Text> titleTxt;
    Engine::Handle<Engine::Button> tryItBtn;
    Engine::Handle<Engine::Button> buyBtn;
    Engine::Handle<Engine::Text> priceTxt;
    Engine::Handle<Engine::Button> closeBtn;
    Engine::Handle<Engine::UIImage> backgroundImg;
    Engine::Handle<Engine::GameObject> decorObj;
    Engine::Handle<Engine::UIImage> targetSprite;
    Engine::Handle<Engine::GameObject> themeObj;
    Engine::Handle<Engine::UIImage> themeImg;
    Engine::Handle<Engine::UIParticleSystem> lightFx;
};

} // namespace UI::Popup
