#pragma once

namespace Engine {

class DiContainer;

// A set of bindings. InstallBindings declares them, in order, on `Container`, and may run other
// installers there with `Container.Install<SubInstaller>()`.
//
//   class CasualSignalInstaller : public Engine::Installer {
//   public:
//       void InstallBindings() override { Container.DeclareSignal<GenerateLevelSignal>(); }
//   };
//   container->Install<CasualSignalInstaller>();
//
// An installer made by DiContainer::Install<T>(args...) receives that container through the default
// constructor. One made elsewhere (say with fields set from scene data) passes its container to
// `Installer(DiContainer&)`; Install<T>(args...) also accepts such a class and then builds it as
// T(container, args...).
class Installer {
public:
    virtual ~Installer() = default;
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    virtual void InstallBindings() = 0;

    // Runs a new TInstaller on `container` (the same as container.Install<TInstaller>(args...)).
    template <class TInstaller, class... A> static void Install(DiContainer& container, A&&... args);

protected:
    Installer();
    explicit Installer(DiContainer& container) : Container(container) {}

    DiContainer& Container;

private:
    friend class DiContainer;
    // Hands the installing container to the default constructor of an installer under construction.
    class ConstructionScope {
    public:
        explicit ConstructionScope(DiContainer& container);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        DiContainer* previous;
    };
    static DiContainer& PendingContainer();
};

} // namespace Engine

#include "engine/di/DiContainer.h"
