#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/TypeName.h"
#include "engine/scene/Component.h"
#include "framework/core/utils/ClassInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace Kelvane::CustomTimeline {

// How a method's first parameter is given its value from a timeline event's text argument.
enum class ParameterKind { None, String, Float, Int, Bool, Enum, Other };

// One public method of a component class that timeline events can call by its name.
struct ComponentMethod {
    // The one argument of a call, already converted (monostate for a call without arguments).
    using Argument = std::variant<std::monostate, std::string, float, int, bool>;

    std::string name;
    bool returnsVoid = true;
    int parameterCount = 0;
    // The first parameter's kind and type (None and null without parameters).
    ParameterKind parameterKind = ParameterKind::None;
    const std::type_info* parameterType = nullptr;
    // Calls the method on `target`. An Enum parameter takes an int argument. InvalidCastException
    // when `target` is not of the method's class or the argument is not of the parameter's kind;
    // NotSupportedException for a method with more than one parameter or one of another kind.
    std::function<void(Engine::Component& target, const Argument& argument)> invoke;
};

// The public methods that component classes offer to timeline events. C++ cannot list a class's
// methods at run time, so each class states the ones it offers, once, at start-up:
//
//     ComponentMethods::Declare<ScoreLabel, Engine::Component>()
//         .Method("Show", &ScoreLabel::Show)
//         .Method("SetScore", &ScoreLabel::SetScore);
//
// Classes are known by their ClassInfo (its full name is the type name an event's handler key
// uses); the two-argument form also states the class's base, whose methods it inherits. Declaring
// a method again (same name, same parameters) replaces it. Registration belongs to start-up (main
// thread); lookups afterwards are safe anywhere.
class ComponentMethods {
    using ClassInfo = Scripts::Utilities::Extension::ClassInfo;

public:
    ComponentMethods() = delete;

    template <class T> class Declaration {
    public:
        template <class R, class... P> Declaration& Method(std::string name, R (T::*method)(P...))
        {
            Add(Make<R, P...>(std::move(name), [method](T& t, auto&&... a) { (t.*method)(a...); }));
            return *this;
        }
        template <class R, class... P> Declaration& Method(std::string name, R (T::*method)(P...) const)
        {
            Add(Make<R, P...>(std::move(name), [method](T& t, auto&&... a) { (t.*method)(a...); }));
            return *this;
        }

    private:
        friend class ComponentMethods;
        Declaration() = default;
        void Add(ComponentMethod method) { ComponentMethods::Add(ClassInfo::Of<T>(), std::move(method)); }

        template <class R, class... P, class Call> static ComponentMethod Make(std::string name, Call call)
        {
            ComponentMethod m;
            m.name = std::move(name);
            m.returnsVoid = std::is_void_v<R>;
            m.parameterCount = static_cast<int>(sizeof...(P));
            if constexpr (sizeof...(P) == 1) {
                using D = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
                m.parameterKind = KindOf<D>();
                m.parameterType = &typeid(D);
            }
            m.invoke = [call, methodName = m.name](Engine::Component& c, const ComponentMethod::Argument& argument) {
                T* target = dynamic_cast<T*>(&c);
                if (target == nullptr) {
                    throw Engine::InvalidCastException("The method " + methodName + " of " + Engine::TypeName<T>() +
                                                       " can't be called on a " + c.TypeInfo().Name());
                }
                if constexpr (sizeof...(P) == 0) {
                    call(*target);
                } else if constexpr (sizeof...(P) == 1) {
                    using D = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
                    constexpr ParameterKind kind = KindOf<D>();
                    if constexpr (kind == ParameterKind::Enum) {
                        call(*target, static_cast<D>(Get<int>(argument, methodName)));
                    } else if constexpr (kind == ParameterKind::Other) {
                        throw Engine::NotSupportedException("The parameter of " + methodName +
                                                            " takes no value from a text");
                    } else {
                        call(*target, Get<D>(argument, methodName));
                    }
                } else {
                    throw Engine::NotSupportedException(methodName + " takes more than one argument");
                }
            };
            return m;
        }
    };

    // Starts declaring the methods of T (and, with TBase, that T derives from TBase).
    template <class T> static Declaration<T> Declare()
    {
        static_assert(std::is_base_of_v<Engine::Component, T>, "timeline events call methods of components");
        ClassInfo::Of<T>();
        return Declaration<T>();
    }
    template <class T, class TBase> static Declaration<T> Declare()
    {
        static_assert(std::is_base_of_v<Engine::Component, T>, "timeline events call methods of components");
        ClassInfo::Declare<T, TBase>();
        return Declaration<T>();
    }

    // The methods declared for `type` itself, then those of its bases, nearest first; each list in
    // declaration order.
    static std::vector<const ComponentMethod*> PublicMethods(const ClassInfo& type);

    template <class D> static constexpr ParameterKind KindOf()
    {
        if constexpr (std::is_same_v<D, std::string>) {
            return ParameterKind::String;
        } else if constexpr (std::is_same_v<D, float>) {
            return ParameterKind::Float;
        } else if constexpr (std::is_same_v<D, int>) {
            return ParameterKind::Int;
        } else if constexpr (std::is_same_v<D, bool>) {
            return ParameterKind::Bool;
        } else if constexpr (std::is_enum_v<D>) {
            return ParameterKind::Enum;
        } else {
            return ParameterKind::Other;
        }
    }

private:
    static void Add(const ClassInfo& type, ComponentMethod method);

    template <class V> static const V& Get(const ComponentMethod::Argument& argument, const std::string& methodName)
    {
        if (const V* v = std::get_if<V>(&argument)) {
            return *v;
        }
        throw Engine::InvalidCastException("The argument of " + methodName + " is not a " + Engine::TypeName<V>());
    }
};

} // namespace Kelvane::CustomTimeline
