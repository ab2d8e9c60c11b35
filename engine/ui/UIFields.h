#pragma once

// How the UI module's component fields are read from view templates, and the checks its
// setters share.

#include "engine/core/Exceptions.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace Engine::UIFields {

inline std::string Describe(Vector2 v)
{
    std::string s("(");
    s.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(")");
    return s;
}

// Throws ArgumentException "<what>: <value> is not a finite value" for NaN or infinite numbers.
inline void RequireFinite(Vector2 v, const char* what)
{
    if (!v.IsFinite()) {
        std::string message(what);
        message.append(": ").append(Describe(v)).append(" is not a finite value");
        throw ArgumentException(message);
    }
}
inline void RequireFinite(float v, const char* what)
{
    if (!std::isfinite(v)) {
        std::string message(what);
        message.append(": ").append(std::to_string(v)).append(" is not a finite value");
        throw ArgumentException(message);
    }
}

// A field read through a setter whose ArgumentException (a rejected value) is reported as a
// template error naming the file and the place, like every other bad value.
template <class T, class V>
void CheckedProperty(ComponentType<T>& type, std::string name, std::function<V(const T&)> get,
                     std::function<void(T&, V)> set)
{
    ComponentField f;
    f.name = std::move(name);
    f.read = [set](Component& c, const nlohmann::json& j, FieldReader& r) {
        V value{};
        FieldCodec<V>::Read(j, value, r);
        try {
            set(static_cast<T&>(c), std::move(value));
        } catch (const ArgumentException& e) {
            r.Fail(e.what());
        }
    };
    f.copy = [get, set](const Component& from, Component& to) {
        set(static_cast<T&>(to), get(static_cast<const T&>(from)));
    };
    Detail::AddField(type.Info(), std::move(f));
}

} // namespace Engine::UIFields
