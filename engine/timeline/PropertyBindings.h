#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tweens.h"

#include <functional>
#include <optional>
#include <typeindex>

namespace Engine {

// Reads and writes one property of a bound object.
template <class V> struct PropertyAccess {
    std::function<V()> get;
    std::function<void(V)> set;
};

// An anchored position: a rect transform's AnchoredPosition()/SetAnchoredPosition pair.
template <class T>
concept AnchoredPositionTarget = requires(T& t, const T& c, Vector2 v)
{
    {
        c.AnchoredPosition()
        } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(v);
};

// Which component types the property tracks can drive, found at run time on the object a track is
// bound to. RegisterTimelineComponents registers the engine's own (canvas group, UI graphics, sprite
// renderer, rect transform); a module with a type of its own registers it once at start-up. The
// first registered type that the object carries wins. Main thread only.
class PropertyBindings {
public:
    // A type with an alpha (Alpha/SetAlpha) or a colour (GetColor/SetColor, alpha channel only).
    template <class T>
    requires(TweenAlphaTarget<T> || TweenColorTarget<T>) static void RegisterAlpha()
    {
        AddAlpha(typeid(T), [](Component& c) -> std::optional<PropertyAccess<float>> {
            auto* t = dynamic_cast<T*>(&c);
            if (t == nullptr) {
                return std::nullopt;
            }
            Handle<T> h(t);
            if constexpr (TweenAlphaTarget<T>) {
                return PropertyAccess<float>{[h] { return ReadAlpha(*h); }, [h](float a) { h->SetAlpha(a); }};
            } else {
                return PropertyAccess<float>{[h] { return h->GetColor().a; },
                                             [h](float a) {
                                                 Color col = h->GetColor();
                                                 col.a = a;
                                                 h->SetColor(col);
                                             }};
            }
        });
    }
    template <AnchoredPositionTarget T> static void RegisterAnchoredPosition()
    {
        AddAnchoredPosition(typeid(T), [](Component& c) -> std::optional<PropertyAccess<Vector2>> {
            auto* t = dynamic_cast<T*>(&c);
            if (t == nullptr) {
                return std::nullopt;
            }
            Handle<T> h(t);
            return PropertyAccess<Vector2>{[h] { return h->AnchoredPosition(); },
                                           [h](Vector2 v) { h->SetAnchoredPosition(v); }};
        });
    }

    // The alpha of `target`: the component itself when it is a registered type, otherwise the first
    // registered type on its object. Nullopt when there is none.
    static std::optional<PropertyAccess<float>> FindAlpha(Object* target);
    static std::optional<PropertyAccess<Vector2>> FindAnchoredPosition(Object* target);
    // The game object of a bound object (itself, or a component's object); null for anything else.
    static GameObject* ObjectOf(Object* target);

    using AlphaProbe = std::function<std::optional<PropertyAccess<float>>(Component&)>;
    using AnchoredPositionProbe = std::function<std::optional<PropertyAccess<Vector2>>(Component&)>;
    // Registering a type again replaces its probe.
    static void AddAlpha(std::type_index type, AlphaProbe probe);
    static void AddAnchoredPosition(std::type_index type, AnchoredPositionProbe probe);

private:
    template <class T> static float ReadAlpha(const T& t)
    {
        if constexpr (requires { t.Alpha(); }) {
            return t.Alpha();
        } else {
            return t.GetAlpha();
        }
    }
};

} // namespace Engine
