/*
 * Works out role bits from a component's dynamic type and remembers them, so the casts run once
 * for each type. The cache is a static list, searched in order and keyed by the address of the
 * type info, which has to stay valid and unique; calls must come from one thread.
 */
#include "engine/ui/UIRoles.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSelfController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIBlur.h"

#include <utility>
#include <vector>

namespace Engine::UIRoles {

uint8_t Of(const Component& c)
{
    static std::vector<std::pair<const ComponentTypeInfo*, uint8_t>> known;
    const ComponentTypeInfo* type = &c.TypeInfo();
    for (const auto& [t, role] : known) {
        if (t == type) {
            return role;
        }
    }
    uint8_t role = None;
    // The tests are independent, so bits can combine: a type derived from both LayoutGroup and
    // ILayoutSelfController gets 16 | 128 = 144. The eight roles fill the uint8_t; a ninth needs a
    // wider type.
    if (dynamic_cast<const Graphic*>(&c) != nullptr) {
        role |= IsGraphic;
    }
    if (dynamic_cast<const CanvasGroup*>(&c) != nullptr) {
        role |= IsCanvasGroup;
    }
    if (dynamic_cast<const RectMask2D*>(&c) != nullptr) {
        role |= IsRectMask;
    }
    if (dynamic_cast<const UIBlur*>(&c) != nullptr) {
        role |= IsBlur;
    }
    if (dynamic_cast<const LayoutGroup*>(&c) != nullptr) {
        role |= IsLayoutGroup;
    }
    if (dynamic_cast<const ContentSizeFitter*>(&c) != nullptr) {
        role |= IsFitter;
    }
    if (dynamic_cast<const LayoutElement*>(&c) != nullptr) {
        role |= IsLayoutElement;
    }
    if (dynamic_cast<const ILayoutSelfController*>(&c) != nullptr) {
        role |= IsSelfController;
    }
    // Types without a role are stored too, as None, so they also skip the casts next time.
    known.emplace_back(type, role);
    return role;
}

} // namespace Engine::UIRoles
