#pragma once

#include "engine/core/Lifetime.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalSubscription.h"
#include "engine/di/TypeName.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine {

namespace Detail {
class SignalBusState;
}

// Typed messages between services and objects. A signal is any class; installers declare each
// type once, then objects subscribe and fire it.
//
// - Handlers take `const T&` or nothing and run synchronously inside Fire, in subscription order.
// - Fires may nest (a handler may fire the same or another signal).
// - Subscribing during a fire takes effect from the next fire. A handler unsubscribed during a fire
//   is not called again, in this fire either, once its removal has happened; one that already ran
//   in this fire is not affected.
// - Subscribe, Unsubscribe and Fire of a type that was never declared throw
//   InvalidOperationException naming the type; declaring a type twice throws too.
// - A handler's exception leaves Fire (later handlers of that fire do not run).
// - Handlers are named by the SignalSubscription that Subscribe returns (function objects cannot be
//   compared). Unsubscribe throws for a subscription that is not active; TryUnsubscribe ignores it.
//   Objects that subscribe hold a ScopedSignalSubscription (or pass their LifetimeToken), so a
//   handler never outlives its owner.
// Main thread only. One bus serves the whole run: SignalBusInstaller binds it in the project
// container, and scene containers resolve it from there.
class SignalBus {
public:
    SignalBus();
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class T> void DeclareSignal() { DeclareById(TypeId<T>(), TypeName<T>()); }

    template <class T> bool IsDeclared() const { return IsDeclaredById(TypeId<T>()); }

    template <class T, class F> SignalSubscription Subscribe(F&& handler)
    {
        return SubscribeById(TypeId<T>(), TypeName<T>(), Wrap<T>(std::forward<F>(handler)), LifetimeToken());
    }

    // The handler is skipped, and dropped, once `owner` has ended.
    template <class T, class F> SignalSubscription Subscribe(LifetimeToken owner, F&& handler)
    {
        return SubscribeById(TypeId<T>(), TypeName<T>(), Wrap<T>(std::forward<F>(handler)), std::move(owner));
    }

    // Subscribes for as long as the returned object lives.
    template <class T, class F> [[nodiscard]] ScopedSignalSubscription SubscribeScoped(F&& handler)
    {
        return ScopedSignalSubscription(state, Subscribe<T>(std::forward<F>(handler)));
    }

    void Unsubscribe(const SignalSubscription& subscription);
    // True when the subscription was active and is now removed.
    bool TryUnsubscribe(const SignalSubscription& subscription);

    template <class T> void Fire()
    {
        const T signal{};
        Fire(signal);
    }

    template <class T> void Fire(const T& signal) { FireById(TypeId<T>(), TypeName<T>(), &signal); }

    // Active handlers of T (0 for an undeclared type).
    template <class T> std::size_t SubscriberCount() const { return SubscriberCountById(TypeId<T>()); }

private:
    using Handler = std::function<void(const void*)>;

    template <class T, class F> static Handler Wrap(F&& handler)
    {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, const T&>) {
            return [fn = Fn(std::forward<F>(handler))](const void* payload) mutable {
                fn(*static_cast<const T*>(payload));
            };
        } else {
            static_assert(std::is_invocable_v<Fn&>, "A signal handler takes `const T&` or nothing");
            return [fn = Fn(std::forward<F>(handler))](const void*) mutable { fn(); };
        }
    }

    void DeclareById(std::size_t signal, const std::string& name);
    bool IsDeclaredById(std::size_t signal) const;
    SignalSubscription SubscribeById(std::size_t signal, const std::string& name, Handler handler, LifetimeToken owner);
    void FireById(std::size_t signal, const std::string& name, const void* payload);
    std::size_t SubscriberCountById(std::size_t signal) const;

    std::shared_ptr<Detail::SignalBusState> state;
};

} // namespace Engine
