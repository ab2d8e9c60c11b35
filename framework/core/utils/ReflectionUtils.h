#pragma once

#include "framework/core/utils/ClassInfo.h"
#include "framework/core/utils/TypeFamily.h"

#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

// The classes of a family. The program is a single code module, so the module-wide and the
// program-wide searches give the same answer: the members of T's family (TypeFamily<T>), which by
// construction are concrete classes assignable to T.
class ReflectionUtils {
public:
    ReflectionUtils() = delete;

    template <class T> static std::vector<const ClassInfo*> GetAllDerivedTypes()
    {
        std::vector<const ClassInfo*> result;
        for (const auto* member : TypeFamily<T>::Members()) {
            result.push_back(&member->Class());
        }
        return result;
    }

    template <class T> static std::vector<const ClassInfo*> GetAllDriveType() { return GetAllDerivedTypes<T>(); }

    // Every class the program has described (ClassInfo::All).
    static std::vector<const ClassInfo*> GetTypesSafely();
};

} // namespace Kelvane::Scripts::Utilities::Extension
