/*
 * Registers the UI component types with the component registry, once per run. RegisterUIComponents
 * adds the built-in types first and then calls each UI type's own RegisterType. A new UI component
 * needs its call added to this list.
 */
#include "engine/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RootCanvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldText.h"

namespace Engine {

void RegisterUIComponents()
{
    static bool done = false;
    // Makes repeated calls harmless, so any code that needs the UI types can call this first.
    if (done) {
        return;
    }
    // Set before the work starts, so a nested call returns at once; it also means a call that
    // throws halfway is not repeated later.
    done = true;
    ComponentRegistry::RegisterBuiltins();
    // Registered ahead of the widgets, such as Toggle, whose RegisterType adds the shared
    // Selectable fields.
    EnumType<SelectableTransition>(
        {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
    RectTransform::RegisterType();
    Canvas::RegisterType();
    RootCanvas::RegisterType();
    CanvasGroup::RegisterType();
    UIImage::RegisterType();
    Text::RegisterType();
    Button::RegisterType();
    Toggle::RegisterType();
    Slider::RegisterType();
    ScrollRect::RegisterType();
    RectMask2D::RegisterType();
    HorizontalLayoutGroup::RegisterType();
    VerticalLayoutGroup::RegisterType();
    GridLayoutGroup::RegisterType();
    LayoutElement::RegisterType();
    ContentSizeFitter::RegisterType();
    EventSystem::RegisterType();
    UIBlur::RegisterType();
    UIParticleSystem::RegisterType();
    WorldText::RegisterType();
}

} // namespace Engine
