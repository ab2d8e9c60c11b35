#pragma once

#include "game/model/signals/ScrollSnapRectThemeDoStuffSignal.h"
#include "game/ui/store/ScrollSnapRect.h"

namespace UI::Screen {

// The page snap scroller of the store's theme tab, started by ScrollSnapRectThemeDoStuffSignal.
class ScrollSnapRectTheme final : public ScrollSnapRect<Signals::ScrollSnapRectThemeDoStuffSignal> {
public:
    ScrollSnapRectTheme() = default;
    ScrollSnapRectTheme(const ScrollSnapRectTheme& other) : ScrollSnapRect(other) {}

    // Registers the scroller for templates under "ScrollSnapRectTheme".
    static void RegisterType()
    {
        Engine::ComponentType<ScrollSnapRectTheme> type("ScrollSnapRectTheme");
        RegisterSnapFields(type);
    }
};

} // namespace UI::Screen
