/*
 * Shows a smoothed frame time on a canvas that it builds in code. Awake creates the canvas and
 * label and keeps a handle to the text; Update blends in the newest frame and rewrites the label
 * through that handle. The text and size calculations are static functions that need no component.
 */
#include "framework/core/extras/Fps.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <fmt/format.h>

#include <cmath>

namespace Kelvane::Scripts::Utilities {

namespace {

// Rounds half away from zero to `decimals` places, as the label's number format does.
double RoundAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string FormatNumber(double value, int decimals)
{
    // A frame time of 0, as before the first Update, makes the rate infinite: the label then reads
    // "0.0 ms (∞ fps)".
    if (std::isinf(value)) {
        return value > 0 ? "\u221E" : "-\u221E";
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    // Rounded beforehand because formatting alone would turn an exact 2.5 into 2 at 0 places; this
    // gives 3.
    return fmt::format("{:.{}f}", RoundAway(value, decimals), decimals);
}

} // namespace

void Fps::Awake()
{
    // Above every other canvas.
    constexpr int overlaySortingOrder = 32000;
    Engine::GameObject& canvasObject = Engine::GameObject::Create<Engine::RectTransform>("FpsCanvas", &transform());
    canvasObject.AddComponent<Engine::Canvas>().SetSortingOrder(overlaySortingOrder);
    Engine::GameObject& labelObject =
        Engine::GameObject::Create<Engine::RectTransform>("FpsLabel", &canvasObject.transform());
    const Engine::Rect rect = LabelRect(Engine::Device::ScreenWidth(), Engine::Device::ScreenHeight());
    auto* labelRect = Engine::RectTransform::Of(labelObject);
    labelRect->SetPivot({0, 1});
    // The anchors span the top edge, so the width is given as 0 and rect.width is not needed.
    labelRect->SetPlacement({0, 1}, {1, 1}, {rect.x, -rect.y}, {0, rect.height});
    Engine::Text& text = labelObject.AddComponent<Engine::Text>();
    text.SetFontSize(FontSize(Engine::Device::ScreenHeight()));
    text.SetAlignment(Engine::TextAnchor::UpperLeft);
    text.SetColor(c);
    // Keeps the label from catching touches meant for the UI beneath it.
    text.SetRaycastTarget(false);
    text.SetText(Text());
    label = Engine::Handle<Engine::Text>(text);
}

void Fps::Start()
{
    gameObject().SetActive(false);
}

void Fps::Update()
{
    // Moves a tenth of the way to the newest frame time. From 0, frames of 0.02 s give 0.002, then
    // 0.0038, so the rate shown starts near 500 and falls towards 50.
    deltaTime += (static_cast<float>(Engine::Time::UnscaledDeltaTime()) - deltaTime) * 0.1f;
    if (Engine::Text* text = label.Get()) {
        text->SetText(Text());
    }
}

std::string Fps::FormatText(float seconds)
{
    const double msec = static_cast<double>(seconds) * 1000.0;
    const double fps = 1.0 / static_cast<double>(seconds);
    return FormatNumber(msec, 1) + " ms (" + FormatNumber(fps, 0) + " fps)";
}

std::string Fps::Text() const
{
    return FormatText(deltaTime);
}

int Fps::FontSize(int screenHeight)
{
    // Multiplied before dividing to keep precision: 1080 gives 21. Heights below 50 give 0.
    return screenHeight * 2 / 100;
}

Engine::Rect Fps::LabelRect(int screenWidth, int screenHeight)
{
    return Engine::Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(FontSize(screenHeight))};
}

} // namespace Kelvane::Scripts::Utilities
