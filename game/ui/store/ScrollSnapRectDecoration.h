#pragma once

#include "game/model/signals/ScrollSnapRectDecorationDoStuffSignal.h"
#include "game/ui/store/ScrollSnapRect.h"

namespace UI::Screen {

// The page snap scroller of the store's decoration tab, started by ScrollSnapRectDecorationDoStuffSignal.
class ScrollSnapRectDecoration final : public ScrollSnapRect<Signals::ScrollSnapRectDecorationDoStuffSignal> {
public:
    ScrollSnapRectDecoration() = default;
    ScrollSnapRectDecoration(const ScrollSnapRectDecoration& other) : ScrollSnapRect(other) {}

    // Registers the scroller for templates under "ScrollSnapRectDecoration".
    static void RegisterType()
    {
        Engine::ComponentType<ScrollSnapRectDecoration> type("ScrollSnapRectDecoration");
        RegisterSnapFields(type);
    }
};

} // namespace UI::Screen
