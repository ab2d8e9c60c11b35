#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace Engine {

class Transform;

// Components whose alpha a fade can drive: an Alpha()/SetAlpha pair (a canvas group) or a colour
// (GetColor/SetColor: images, sprite renderers), whose alpha channel alone changes.
template <class T>
concept TweenAlphaTarget = requires(T& t, const T& c, float a)
{
    {
        c.Alpha()
        } -> std::convertible_to<float>;
    t.SetAlpha(a);
}
|| requires(T& t, const T& c, float a)
{
    {
        c.GetAlpha()
        } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept TweenColorTarget = requires(T& t, const T& c, Color v)
{
    {
        c.GetColor()
        } -> std::convertible_to<Color>;
    t.SetColor(v);
};
// A value with a Value()/SetValue (or GetValue/SetValue) pair: a slider.
template <class T>
concept TweenValueTarget = requires(T& t, const T& c, float v)
{
    {
        c.Value()
        } -> std::convertible_to<float>;
    t.SetValue(v);
}
|| requires(T& t, const T& c, float v)
{
    {
        c.GetValue()
        } -> std::convertible_to<float>;
    t.SetValue(v);
};
// The value types To() interpolates.
template <class V>
concept TweenValueType =
    std::same_as<V, float> || std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Color>;

// The tween factories. Each starts a tween at once (it takes its start value when its delay is
// over) and returns its handle. A tween on a target is tied to the target: when the target is
// destroyed the tween ends on its next frame without touching it or running a callback.
class Tweens {
public:
    // World position.
    static Tween Move(Transform& target, Vector3 end, float duration);
    static Tween MoveX(Transform& target, float end, float duration);
    static Tween MoveY(Transform& target, float end, float duration);
    static Tween LocalMove(Transform& target, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& target, float end, float duration);
    static Tween LocalMoveY(Transform& target, float end, float duration);
    // Euler angles in degrees; see RotateMode. SetRelative() turns by the angles given.
    static Tween Rotate(Transform& target, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& target, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Scale(Transform& target, Vector3 end, float duration);
    static Tween Scale(Transform& target, float end, float duration);

    // The alpha of a canvas group, an image, a sprite renderer...
    template <class T>
    requires(TweenAlphaTarget<T> || TweenColorTarget<T>) static Tween Fade(T& target, float endAlpha, float duration)
    {
        Handle<T> h(target);
        std::function<float()> get;
        std::function<void(float)> set;
        if constexpr (TweenAlphaTarget<T>) {
            get = [h] { return ReadAlpha(*h); };
            set = [h](float a) { h->SetAlpha(a); };
        } else {
            get = [h] { return h->GetColor().a; };
            set = [h](float a) {
                Color c = h->GetColor();
                c.a = a;
                h->SetColor(c);
            };
        }
        return Start(std::make_shared<Detail::ValueTween<float>>(std::move(get), std::move(set), endAlpha, duration),
                     ObjectOf(target));
    }

    // A slider's value.
    template <TweenValueTarget T> static Tween Value(T& target, float end, float duration)
    {
        Handle<T> h(target);
        return Start(std::make_shared<Detail::ValueTween<float>>([h] { return ReadValue(*h); },
                                                                 [h](float v) { h->SetValue(v); }, end, duration),
                     ObjectOf(target));
    }

    // Any value through a getter and a setter. The tween ends with `owner` (an empty token: never),
    // so the two functions may use what the owner holds.
    template <TweenValueType V>
    static Tween To(LifetimeToken owner, std::function<std::type_identity_t<V>()> getter,
                    std::function<void(std::type_identity_t<V>)> setter, V end, float duration)
    {
        auto core = std::make_shared<Detail::ValueTween<V>>(std::move(getter), std::move(setter), end, duration);
        if (owner.IsOwned()) {
            core->links.push_back(std::move(owner));
        }
        return Start(std::move(core), nullptr);
    }
    template <TweenValueType V>
    static Tween To(const Object& owner, std::function<std::type_identity_t<V>()> getter,
                    std::function<void(std::type_identity_t<V>)> setter, V end, float duration)
    {
        return To<V>(owner.Token(), std::move(getter), std::move(setter), end, duration);
    }

    // Kills the tweens made on `target` (for a game object, also those on its components).
    static int Kill(const Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // Tweens that have not ended.
    static int ActiveCount();

    // Ties a tween to its target (may be null) and hands it to the runner.
    static Tween Start(std::shared_ptr<Detail::TweenCore> core, const Object* target);

private:
    template <class T> static float ReadAlpha(const T& t)
    {
        if constexpr (requires { t.Alpha(); }) {
            return t.Alpha();
        } else {
            return t.GetAlpha();
        }
    }
    template <class T> static float ReadValue(const T& t)
    {
        if constexpr (requires { t.Value(); }) {
            return t.Value();
        } else {
            return t.GetValue();
        }
    }
    template <class T> static const Object* ObjectOf(const T& target)
    {
        if constexpr (std::is_base_of_v<Object, T>) {
            return &target;
        } else {
            return dynamic_cast<const Object*>(&target);
        }
    }
};

} // namespace Engine
