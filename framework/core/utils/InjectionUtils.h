#pragma once

#include "engine/di/DiContainer.h"
#include "engine/di/SignalBus.h"
#include "framework/core/utils/TypeFamily.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {
// Announces a presenter that a scene installer registered (defined by the screen flow).
struct ManualInitScreenSignal;
} // namespace Kelvane::Scripts::ScreenFlow::Signals

namespace Kelvane::Scripts::Utilities::Extension {

// Registration helpers for installers.
class InjectionUtils {
public:
    InjectionUtils() = delete;

    // Binds every class of T's family (TypeFamily<T>) as itself, one object per binding, made when the
    // container starts.
    template <class T> static void BindAllTypeDriveFrom(Engine::DiContainer& container)
    {
        for (const auto* member : TypeFamily<T>::Members()) {
            member->BindAsSelfCachedEager(container);
        }
    }

    // For every class C of T's family, binds Engine::PlaceholderFactory<C> whose Create spawns a C from a
    // pool of reusable instances.
    template <class T> static void BindIFactoryForAllDriveTypeFromPool(Engine::DiContainer& container)
    {
        for (const auto* member : TypeFamily<T>::Members()) {
            member->BindPooledFactory(container);
        }
    }

    // Binds the presenter of a view placed in the scene as itself, one instance, made when the container
    // starts; once made, it is announced on the signal bus of the container that made it with a
    // TSignal whose `ScreenPresenter` carries it, so that the screen manager can attach the placed view.
    // A TSignal with a static `Describe<TPresenter>()` has it run first, to record what it needs of the class.
    template <class TPresenter, class TSignal = ScreenFlow::Signals::ManualInitScreenSignal>
    static void InitScreenManually(Engine::DiContainer& container)
    {
        if constexpr (requires { TSignal::template Describe<TPresenter>(); }) {
            TSignal::template Describe<TPresenter>();
        }
        container.Bind<TPresenter>().AsSingle().NonLazy().OnInstantiated(
            [](Engine::DiContainer& owner, const std::shared_ptr<TPresenter>& presenter) {
                TSignal signal{};
                signal.ScreenPresenter = presenter;
                owner.Resolve<Engine::SignalBus>()->Fire(signal);
            });
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
