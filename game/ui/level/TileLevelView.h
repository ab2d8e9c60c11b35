#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/view/IUIView.h"

#include <vector>

namespace Engine {
class Button;
}

namespace UI::Screen {

// A page of level tiles (the template "TileLevelView"): at least 17 tile buttons, hidden until a level is
// put on them. Each tile has four faces as children, in this order: 0 the level number (its first child is the
// number's text), 1 locked, 2 a gift level already passed, 3 a gift level not yet passed (an image, tinted while
// locked).
class TileLevelView : public Engine::Component, public Kelvane::Scripts::MVP::IUIView {
public:
    TileLevelView() = default;
    TileLevelView(const TileLevelView& other) : Component(other), levelBtnList(other.levelBtnList) {}

    const std::vector<Engine::Handle<Engine::Button>>& LevelBtnList() const { return levelBtnList; }

    // Registers the view for templates: "levelBtnList".
    static void RegisterType();

private:
    std::vector<Engine::Handle<Engine::Button>> levelBtnList;
};

} // namespace UI::Screen
