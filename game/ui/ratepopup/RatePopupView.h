#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class Sprite;
class UIImage;
} // namespace Engine

namespace UI::Popup {

// The view of the rate popup ("RatePopupView"): rate and not-now, the five stars (one image and one button per
// star, in the same order) and the lit and unlit star sprites.
class RatePopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* RateBtn() const { return rateBtn.Get(); }
    Engine::Button* NotNowBtn() const { return notNowBtn.Get(); }
    const std::vector<Engine::Handle<Engine::UIImage>>& StarListImg() const { return starListImg; }
    const std::vector<Engine::Handle<Engine::Button>>& StarListBtn() const { return starListBtn; }
    const std::shared_ptr<Engine::Sprite>& StarActiveSpt() const { return starActiveSpt; }
    const std::shared_ptr<Engine::Sprite>& StarDeActiveSpt() const { return starDeActiveSpt; }

    // Registers the view for templates: the BaseView fields and "rateBtn", "notNowBtn", "starListImg",
    // "starListBtn", "starActiveSpt", "starDeActiveSpt".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> rateBtn;
    Engine::Handle<Engine::Button> notNowBtn;
    std::vector<Engine::Handle<Engine::UIImage>> starListImg;
    std::vector<Engine::Handle<Engine::Button>> starListBtn;
    std::shared_ptr<Engine::Sprite> starActiveSpt;
    std::shared_ptr<Engine::Sprite> starDeActiveSpt;
};

} // namespace UI::Popup
