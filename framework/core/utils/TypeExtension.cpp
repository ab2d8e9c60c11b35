/*
 * Climbs a class's chain of bases at run time, comparing ClassInfo objects by address.
 */
#include "framework/core/utils/TypeExtension.h"

namespace Kelvane::Scripts::Utilities::Extension {

bool TypeExtension::IsSubclassOfRawGeneric(const ClassInfo& type, const ClassInfo& generic)
{
    for (const ClassInfo* step = &type; step != nullptr && step != &ClassInfo::Object(); step = step->BaseType()) {
        // Swapping in the template's description lets any instantiation match, whatever its
        // arguments.
        const ClassInfo* current = step->IsGenericType() ? step->GenericTypeDefinition() : step;
        if (current == &generic) {
            return true;
        }
    }
    return false;
}

} // namespace Kelvane::Scripts::Utilities::Extension
