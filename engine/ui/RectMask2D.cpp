/*
 * Registers the component by name; it has no fields to expose.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RectMask2D::RegisterType()
{
    ComponentType<RectMask2D> type("RectMask2D");
}

} // namespace Engine
