/*
 * Registers the vertical layout group under its template name with shared line fields.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

void VerticalLayoutGroup::RegisterType()
{
    ComponentType<VerticalLayoutGroup> type("VerticalLayoutGroup");
    RegisterLineFields(type);
}

} // namespace Engine
