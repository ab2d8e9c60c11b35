#pragma once

#include "engine/di/TypeName.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

namespace Detail {
template <template <class...> class G> struct GenericTag {
};
} // namespace Detail

// A run-time description of a class: its name, its declared base class, the class template it is made
// from, and its class attributes (static metadata such as a presenter's view key). C++ cannot list a
// class's bases or attributes at run time, so each class states them once, at start-up:
//
//     ClassInfo::Declare<WinPopupPresenter, BasePopupPresenter<WinPopupView, WinModel>>()
//         .Attribute(PopupInfoAttribute("WinPopupView", true, false));
//
// Every chain of bases ends at the root object class, Object(); a class whose base was never declared
// derives from it directly. Descriptions live for the whole run. Thread-safe.
class ClassInfo {
public:
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    // The description of T, made on first use.
    template <class T> static ClassInfo& Of()
    {
        static_assert(std::is_class_v<T>, "ClassInfo describes classes");
        static ClassInfo& info = Describe(typeid(T), Engine::TypeName<T>(), std::is_abstract_v<T>, GenericOf<T>::Get());
        return info;
    }

    // States that T derives from TBase; returns T's description for its attributes.
    template <class T, class TBase> static ClassInfo& Declare()
    {
        static_assert(std::is_base_of_v<TBase, T> && !std::is_same_v<T, TBase>, "TBase must be a base class of T");
        ClassInfo& info = Of<T>();
        info.SetBase(Of<TBase>());
        return info;
    }

    // The open form of the class template G (no arguments), for IsSubclassOfRawGeneric.
    template <template <class...> class G> static const ClassInfo& OfGeneric()
    {
        static ClassInfo& info = DescribeGeneric(Engine::TypeName<Detail::GenericTag<G>>());
        return info;
    }

    // The root object class.
    static const ClassInfo& Object();
    // The description of a class Of() has seen, or null.
    static const ClassInfo* Find(std::type_index type);
    // Every class described so far, in order of description (the program is one code module).
    static std::vector<const ClassInfo*> All();

    // Namespace-qualified, e.g. "UI::Popup::WinPopupPresenter".
    const std::string& FullName() const { return fullName; }
    // Without the namespace, e.g. "WinPopupPresenter".
    const std::string& Name() const { return name; }
    // The C++ type; null for the root and for open class templates.
    const std::type_info* Type() const { return type; }
    // The declared base class; the root for a class without one; null for the root and open templates.
    const ClassInfo* BaseType() const { return baseType; }
    bool IsAbstract() const { return isAbstract; }
    // An open class template (made by OfGeneric).
    bool IsGenericTypeDefinition() const { return isGenericDefinition; }
    // A class made from a class template with type arguments.
    bool IsGenericType() const { return genericDefinition != nullptr; }
    const ClassInfo* GenericTypeDefinition() const { return genericDefinition; }

    // Declares an attribute of this class (a second one of the same type replaces the first).
    template <class A> ClassInfo& Attribute(A value)
    {
        SetAttribute(typeid(A), std::make_shared<const A>(std::move(value)));
        return *this;
    }
    // The attribute of type A declared on this class itself, or null.
    template <class A> const A* OwnAttribute() const { return static_cast<const A*>(FindAttribute(typeid(A))); }

private:
    template <class T> struct GenericOf {
        static const ClassInfo* Get() { return nullptr; }
    };
    template <template <class...> class G, class... A> struct GenericOf<G<A...>> {
        static const ClassInfo* Get() { return &OfGeneric<G>(); }
    };

    ClassInfo() = default;
    static ClassInfo& Describe(const std::type_info& type, const std::string& fullName, bool isAbstract,
                               const ClassInfo* genericDefinition);
    static ClassInfo& DescribeGeneric(const std::string& tagName);
    void SetBase(const ClassInfo& base);
    void SetAttribute(const std::type_info& attributeType, std::shared_ptr<const void> value);
    const void* FindAttribute(const std::type_info& attributeType) const;

    const std::type_info* type = nullptr;
    std::string fullName;
    std::string name;
    const ClassInfo* baseType = nullptr;
    bool isAbstract = false;
    bool isGenericDefinition = false;
    const ClassInfo* genericDefinition = nullptr;
    std::vector<std::pair<std::type_index, std::shared_ptr<const void>>> attributes;
};

} // namespace Kelvane::Scripts::Utilities::Extension
