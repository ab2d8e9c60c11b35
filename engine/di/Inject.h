#pragma once

// Markers a class uses to tell the container how to build it; the container reads them at
// compile time, so no reflection is needed.
//
//   class GameSceneManager : public Engine::IInitializable, public Engine::IDisposable {
//   public:
//       using Inject = Engine::Inject<GameState, Engine::SignalBus, IGameAssets>;
//       using Interfaces = Engine::Interfaces<Engine::IInitializable, Engine::IDisposable>;
//       GameSceneManager(std::shared_ptr<GameState>, std::shared_ptr<Engine::SignalBus>,
//                        std::shared_ptr<IGameAssets>);
//   };
//
// Constructor: `using Inject = Engine::Inject<A, B, ...>` means the constructor takes
// `(std::shared_ptr<A>, std::shared_ptr<B>, ...)` in that order. A class without the alias is
// built with its default constructor. Each entry may be wrapped:
//   Optional<X>  std::shared_ptr<X>, null when nothing binds X
//   All<X>       std::vector<std::shared_ptr<X>>, every binding of X (this container first, then parents)
//   Arg<X>       an X given by the caller: WithArguments(...) on the binding, Instantiate<T>(args...),
//                or a factory's Create(args...); matched by exact type, in order (pass a std::string,
//                not a string literal, for Arg<std::string>)
// `DiContainer` in a list gives the container that builds the object.
//
// Injected method, run right after the constructor: `using InjectInit = Engine::Inject<A, B>` calls
// the public `Init(std::shared_ptr<A>, std::shared_ptr<B>)` with the same entry rules. A class whose
// injected methods have other names or are private, or that must also run a base class's injected
// method, lists the methods instead: `using InjectInit = Engine::InjectMethods<&GameUpdate::Init,
// &PlayerElement::Init>;` runs them in the listed order; each parameter is `std::shared_ptr<X>` (by value or const
// reference), `X&`, or `std::vector<std::shared_ptr<X>>` (every binding of X).
//
// Interfaces: `using Interfaces = Engine::Interfaces<I1, I2>` lists the bases that
// BindInterfacesTo / BindInterfacesAndSelfTo bind the class as. A derived class inherits its base's
// list unless it declares its own.

namespace Engine {

template <class... Dependencies> struct Inject {
};

template <auto... Methods> struct InjectMethods {
};

template <class... Bases> struct Interfaces {
};

template <class T> struct Optional {
};

template <class T> struct All {
};

template <class T> struct Arg {
};

} // namespace Engine
