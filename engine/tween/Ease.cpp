/*
 * Computes easing curves and converts between eases and their names. Evaluate handles the ends and
 * everything outside them, then passes only 0 < t < 1 to Curve, so the formulas need not be exact
 * at 0 and 1. Names, parsing and the error-message list share one array indexed by the
 * enumerator's value.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace Engine {

namespace {

// The order must match the Ease enumerators, because Name indexes by value and Parse casts the
// index back. A new ease needs its entry at the same position, and the array size raised.
constexpr std::array<std::string_view, 31> names = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};

Ease defaultEase = Ease::OutQuad;

constexpr double pi = std::numbers::pi;
constexpr double backC1 = 1.70158;
constexpr double backC2 = backC1 * 1.525;
constexpr double backC3 = backC1 + 1;

// Four parabolas with the same steepness, each shifted to its own low point. As n = d * d, the
// first reaches exactly 1 at t = 1 / d, where the next one takes over. For t = 0.5 the second
// applies: t becomes about -0.04545, giving 0.015625 + 0.75 = 0.765625.
double OutBounce(double t)
{
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double Curve(Ease ease, double t)
{
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The InOut curves run the In shape at double speed up to the middle and its mirror image
        // after it. Here t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
        return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart:
        return std::pow(t, 4);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart:
        return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case Ease::InQuint:
        return std::pow(t, 5);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint:
        return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    case Ease::InExpo:
        // At t = 0 this would give 2^-10, about 0.001, instead of 0; Evaluate returns before that
        // can show.
        return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
        // The root needs t within [0, 1], which Evaluate ensures.
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InBack:
        return backC3 * t * t * t - backC1 * t * t;
    case Ease::OutBack:
        // Passes 1 before settling: t = 0.5 gives 1 - 0.3377 + 0.4254, about 1.088.
        return 1 + backC3 * std::pow(t - 1, 3) + backC1 * std::pow(t - 1, 2);
    case Ease::InOutBack:
        return t < 0.5 ? (std::pow(2 * t, 2) * ((backC2 + 1) * 2 * t - backC2)) / 2
                       : (std::pow(2 * t - 2, 2) * ((backC2 + 1) * (t * 2 - 2) + backC2) + 2) / 2;
    case Ease::InElastic:
        return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * pi / 3));
    case Ease::OutElastic:
        return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * pi / 3)) + 1;
    case Ease::InOutElastic:
        return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2
                       : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * (2 * pi / 4.5))) / 2 + 1;
    case Ease::InBounce:
        // The In form plays the Out form backwards and upside down, so t = 0.5 gives 1 - 0.765625
        // = 0.234375.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator, which then acts as Linear; Name falls back
    // the same way.
    return t;
}

} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // The ends are pinned, so a tween's last step lands on its end value whatever the curve.
    if (!(t > 0)) {
        // The negated test also sends NaN here, since comparing NaN with 0 is false.
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return static_cast<float>(Curve(ease, t));
}

std::string_view Easing::Name(Ease ease)
{
    auto i = static_cast<size_t>(ease);
    return i < names.size() ? names[i] : std::string_view("Linear");
}

std::optional<Ease> Easing::Parse(std::string_view name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        // The match is exact, including case: "outquad" is not found.
        if (names[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view Easing::AllNames()
{
    // Static, so the returned view stays valid after the call and the list is joined only once.
    static const std::string all = [] {
        std::string s;
        for (auto n : names) {
            s += s.empty() ? "" : ", ";
            s += n;
        }
        return s;
    }();
    return all;
}

Ease Easing::Default()
{
    return defaultEase;
}

void Easing::SetDefault(Ease ease)
{
    defaultEase = ease;
}

} // namespace Engine
