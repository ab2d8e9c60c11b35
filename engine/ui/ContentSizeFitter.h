#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its object's rectangle to what its content prefers, per axis: the layout group on the
// object (its children with padding and spacing), else a text (its text's size), else an image
// (its sprite's size). It runs in the layout pass, before the object's own layout group.
class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode HorizontalFit() const { return horizontalFit; }
    void SetHorizontalFit(FitMode value) { horizontalFit = value; }
    FitMode VerticalFit() const { return verticalFit; }
    void SetVerticalFit(FitMode value) { verticalFit = value; }

    void Fit(RectTransform& self);

    static void RegisterType();

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

} // namespace Engine
