#include "engine/timeline/TimelineComponents.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/PropertyBindings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void RegisterTimelineComponents()
{
    PlayableDirector::RegisterType();
    // A view's canvas group fades the whole view, so it goes before the graphics on the same object.
    PropertyBindings::RegisterAlpha<CanvasGroup>();
    PropertyBindings::RegisterAlpha<Graphic>();
    PropertyBindings::RegisterAlpha<SpriteRenderer>();
    PropertyBindings::RegisterAnchoredPosition<RectTransform>();
}

} // namespace Engine
