/*
 * Registers the row group's type, with the fields shared by line groups.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace Engine {

void HorizontalLayoutGroup::RegisterType()
{
    ComponentType<HorizontalLayoutGroup> type("HorizontalLayoutGroup");
    RegisterLineFields(type);
}

} // namespace Engine
