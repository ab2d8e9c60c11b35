/*
 * Answers the program-wide class search straight from the ClassInfo list, with no filter.
 */
#include "framework/core/utils/ReflectionUtils.h"

namespace Kelvane::Scripts::Utilities::Extension {

std::vector<const ClassInfo*> ReflectionUtils::GetTypesSafely()
{
    return ClassInfo::All();
}

} // namespace Kelvane::Scripts::Utilities::Extension
