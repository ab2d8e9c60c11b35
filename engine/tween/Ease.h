#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// The easing curves tweens and timeline clips shape their progress with. Each maps a linear
// progress t in [0, 1] to an eased one that starts at 0 and ends at 1 (Back and Elastic overshoot
// in between).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // The eased progress for t (t is clamped to [0, 1]); exactly 0 at t = 0 and 1 at t = 1.
    static float Evaluate(Ease ease, float t);
    // The enumerator's name ("OutQuad").
    static std::string_view Name(Ease ease);
    // The ease of that name, or nullopt.
    static std::optional<Ease> Parse(std::string_view name);
    // Every name, in declaration order, separated by ", " (for error messages).
    static std::string_view AllNames();

    // The ease a new tween gets when none is set (OutQuad unless changed).
    static Ease Default();
    static void SetDefault(Ease ease);
};

} // namespace Engine
