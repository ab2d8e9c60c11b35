#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace Engine {
class Text;
}

namespace Kelvane::Scripts::Utilities {

// The frame-time overlay: a smoothed frame time shown as "20.0 ms (50 fps)" in a label along the top of the
// screen (an overlay canvas of its own, drawn over everything). It switches its own object off when it starts,
// so the game never shows it.
class Fps : public Engine::Component {
public:
    Fps() = default;
    Fps(const Fps& other) : Component(other), c(other.c) {}

    // Builds the label under its own object.
    void Awake() override;
    void Start() override;
    // Smooths the frame time and writes the label.
    void Update() override;
    // The label's text component (null before Awake).
    Engine::Text* Label() const { return label.Get(); }

    // The smoothed frame time in seconds (0 at first).
    float DeltaTime() const { return deltaTime; }
    // "{ms:0.0} ms ({fps:0.} fps)".
    std::string Text() const;
    static std::string FormatText(float deltaTime);

    // The label's place and size on a screen of that size: the full width, height and font size
    // screenHeight * 2 / 100 (integer division), upper-left aligned, red.
    static Engine::Rect LabelRect(int screenWidth, int screenHeight);
    static int FontSize(int screenHeight);
    Engine::Color TextColor() const { return c; }

private:
    float deltaTime = 0;
    Engine::Color c{1, 0, 0, 1};
    Engine::Handle<Engine::Text> label;
};

} // namespace Kelvane::Scripts::Utilities
