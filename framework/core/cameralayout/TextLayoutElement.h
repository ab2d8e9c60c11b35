#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "framework/core/cameralayout/LayoutSizeController.h"

namespace Kelvane::Scripts::Utilities {

// Sizes its own rectangle to the preferred size of a UI text (`text`, usually on the same object):
// on each fitted axis, the text's preferred width (its width unwrapped) or height (wrapped at the
// current width), within the limits. The width is left alone when the text's preferred width is
// about the current one; the height is set on every pass. Without a text it drives nothing.
// Template fields: "text", "fitWidth", "fitHeight", "minValue", "maxValue".
class TextLayoutElement : public LayoutSizeController {
public:
    TextLayoutElement() = default;
    TextLayoutElement(const TextLayoutElement&) = default;

    Engine::Handle<Engine::Text> text;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void RegisterType();

protected:
    bool HasSource() const override { return static_cast<bool>(text); }
};

} // namespace Kelvane::Scripts::Utilities
