/*
 * Fits a rectangle to its text in two steps, width before height, because the wrapped height
 * depends on the width just set.
 */
#include "framework/core/cameralayout/TextLayoutElement.h"

#include "engine/scene/ComponentRegistry.h"

namespace Kelvane::Scripts::Utilities {

void TextLayoutElement::SetLayoutHorizontal()
{
    // Cleared before the early returns, so an axis that is no longer fitted drops out of the
    // record; the vertical step adds to this same record.
    tracker.Clear();
    Engine::RectTransform* rect = OwnRect();
    Engine::Text* source = text.Get();
    if (!isValid || !fitWidth || rect == nullptr || source == nullptr) {
        return;
    }
    float width = source->PreferredSize().x;
    // The comparison takes the width before the limits are applied.
    if (Approximately(width, rect->SizeDelta().x)) {
        return;
    }
    DriveSize(*rect, Engine::RectAxis::Horizontal, Clamp(width, 0));
}

void TextLayoutElement::SetLayoutVertical()
{
    Engine::RectTransform* rect = OwnRect();
    Engine::Text* source = text.Get();
    if (!isValid || !fitHeight || rect == nullptr || source == nullptr) {
        return;
    }
    DriveSize(*rect, Engine::RectAxis::Vertical, Clamp(source->PreferredSize().y, 1));
}

void TextLayoutElement::RegisterType()
{
    Engine::ComponentType<TextLayoutElement> type("TextLayoutElement");
    type.Field("text", &TextLayoutElement::text);
    RegisterSizeFields(type);
}

} // namespace Kelvane::Scripts::Utilities
