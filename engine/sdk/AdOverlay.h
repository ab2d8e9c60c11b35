#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Text;

// What a full-screen advert shows and what its buttons do.
struct FullScreenAdView {
    // "Interstitial advert".
    std::string title;
    // A smaller line under the title: the network and the unit.
    std::string detail;
    // Above 0: a rewarded advert, counting down these real seconds ("Reward in 5 s"), then `rewardText`.
    double countdownSeconds = 0;
    std::string rewardText;
    std::function<void()> onClick;
    std::function<void()> onCountdownEnd;
    // The close button; the panel is gone before it runs.
    std::function<void()> onClose;
};

// The stand-in SDKs' adverts, drawn over the game through the UI: a canvas of its own above every other
// (sorting order OverlaySortingOrder), kept across scene loads and made at the first advert. A full-screen
// advert is a panel over the whole screen that takes every touch: a card naming the format, its detail line,
// a "Learn more" button and, on a rewarded advert, the countdown to the reward, with a close button in the
// screen's top-right corner. A later panel goes over an earlier one. The banner is a strip across the bottom
// of the screen on its background colour; only the strip takes touches. The sprites come from the "ui"
// atlas when the sprite resolver has them, plain colours otherwise. Main thread only.
class AdOverlay : public Component {
public:
    using PanelId = uint64_t;
    static constexpr int OverlaySortingOrder = 30000;
    static constexpr float BannerHeight = 160;

    AdOverlay() = default;
    AdOverlay(const AdOverlay&) = delete;

    static PanelId Present(FullScreenAdView view);
    // Takes the panel away without running its close action (the SDK ended the show itself).
    static void Dismiss(PanelId id);
    static bool IsPresenting();
    static int PanelCount();
    // The top panel's title, or empty.
    static std::string TopTitle();

    static void ShowBanner(const std::string& text, Color background);
    static void HideBanner();
    static bool IsBannerShowing();

    // The top panel's buttons pressed as a tap would press them; false when there is no panel.
    static bool PressClose();
    static bool PressLearnMore();
    // The centre of the top panel's close button in screen points (logical pixels, y down), for scripted taps.
    static std::optional<Vector2> CloseButtonScreenPosition();

    void Update() override;
    void OnDestroy() override;

private:
    struct Panel {
        PanelId id = 0;
        Handle<GameObject> root;
        Handle<Text> countdown;
        FullScreenAdView view;
        double remaining = 0;
        bool counting = false;
    };

    // The overlay, made when missing (or after its object went with a reset of the scenes).
    static AdOverlay& Instance();
    static AdOverlay* Existing();
    Panel* Top();
    void Close(PanelId id, bool runCloseAction);
    void BuildPanel(Panel& panel);

    std::vector<Panel> panels;
    Handle<GameObject> banner;
    PanelId nextId = 1;
};

} // namespace Engine
