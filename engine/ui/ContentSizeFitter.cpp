/*
 * Resizes a rectangle to its content by picking one source of preferred size, letting a
 * LayoutElement override it per axis, and writing the axes set to PreferredSize. An enabled layout
 * group is asked before a graphic, and the two are not combined.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

void ContentSizeFitter::Fit(RectTransform& self)
{
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) {
        return;
    }
    const GameObject& go = gameObject();
    // Negative means no preference; an axis still at -1 after the lookups keeps its current size.
    Vector2 preferred{-1, -1};
    LayoutGroup* group = go.GetComponent<LayoutGroup>();
    if (group != nullptr && group->Enabled()) {
        preferred = group->PreferredSize(self);
    } else if (Graphic* graphic = go.GetComponent<Graphic>(); graphic != nullptr && graphic->Enabled()) {
        preferred = graphic->PreferredSize();
    }
    // Overrides one axis at a time: a graphic preferring 200 x 50 with an element width of 300 and
    // height of -1 ends as 300 x 50.
    if (LayoutElement* e = go.GetComponent<LayoutElement>(); e != nullptr && e->Enabled()) {
        if (e->PreferredWidth() >= 0) {
            preferred.x = e->PreferredWidth();
        }
        if (e->PreferredHeight() >= 0) {
            preferred.y = e->PreferredHeight();
        }
    }
    Vector2 size = self.Size();
    // Skips infinite or NaN preferences and differences up to 0.001, so rounding noise does not
    // cause another resize.
    if (horizontalFit == FitMode::PreferredSize && preferred.x >= 0 && std::isfinite(preferred.x) &&
        std::fabs(preferred.x - size.x) > 1e-3f) {
        self.SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    }
    if (verticalFit == FitMode::PreferredSize && preferred.y >= 0 && std::isfinite(preferred.y) &&
        std::fabs(preferred.y - size.y) > 1e-3f) {
        self.SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
    }
}

void ContentSizeFitter::RegisterType()
{
    EnumType<FitMode>({{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
    ComponentType<ContentSizeFitter> type("ContentSizeFitter");
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace Engine
