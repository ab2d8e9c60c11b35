#pragma once

#include "framework/core/utils/ClassInfo.h"

#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Kelvane::Scripts::Utilities::Extension {

namespace Detail {
template <template <class...> class G, class... A> std::true_type DerivesFromGeneric(const volatile G<A...>*);
template <template <class...> class G> std::false_type DerivesFromGeneric(...);
} // namespace Detail

// Class attributes and class-template tests over ClassInfo descriptions.
class TypeExtension {
public:
    TypeExtension() = delete;

    // The attribute A declared on the instance's run-time class or inherited from the nearest base class
    // that declares one (bases as ClassInfo::Declare stated them), or null. A run-time class that was
    // never described is looked up as T.
    template <class A, class T> static const A* GetCustomAttribute(const T& instance)
    {
        const ClassInfo* info = ClassInfo::Find(std::type_index(typeid(instance)));
        if (info == nullptr) {
            info = ClassInfo::Find(std::type_index(typeid(T)));
        }
        for (; info != nullptr; info = info->BaseType()) {
            if (const A* attribute = info->OwnAttribute<A>()) {
                return attribute;
            }
        }
        return nullptr;
    }

    // Walks from `type` up through its base classes, stopping before the root object class; true at the
    // first step that is `generic`, or is made from the class template `generic`. The type itself is
    // the first step.
    static bool IsSubclassOfRawGeneric(const ClassInfo& type, const ClassInfo& generic);

    // The same test for C++ types, at compile time: T derives (at any depth, or is) G<...>.
    template <template <class...> class G, class T> static constexpr bool IsSubclassOfRawGeneric()
    {
        return decltype(Detail::DerivesFromGeneric<G>(static_cast<const volatile T*>(nullptr)))::value;
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
