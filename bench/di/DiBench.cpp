#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct CoinAmountUpdateSignal {
    int coinAmount = 0;
};

// Fire with N subscribers that each read the payload.
void BM_FireSignal(benchmark::State& state)
{
    Engine::SignalBus bus;
    bus.DeclareSignal<CoinAmountUpdateSignal>();
    long total = 0;
    for (int i = 0; i < state.range(0); ++i) {
        bus.Subscribe<CoinAmountUpdateSignal>([&total](const CoinAmountUpdateSignal& s) { total += s.coinAmount; });
    }
    for (auto _ : state) {
        bus.Fire(CoinAmountUpdateSignal{1});
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireSignal)->Arg(0)->Arg(1)->Arg(8);

class ILogService {
public:
    virtual ~ILogService() = default;
};
class LogService : public ILogService {};

template <int N> struct Filler {
};

// A container about the size of the project container, with the resolved service bound in the middle.
std::shared_ptr<Engine::DiContainer> MakeProjectContainer()
{
    auto container = Engine::DiContainer::Create();
    Engine::SignalBusInstaller::Install(*container);
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (container->Bind<Filler<I>>().AsSingle(), ...);
    }
    (std::make_integer_sequence<int, 20>{});
    container->Bind<ILogService>().To<LogService>().AsSingle();
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (container->Bind<Filler<100 + I>>().AsSingle(), ...);
    }
    (std::make_integer_sequence<int, 20>{});
    container->Start();
    return container;
}

// Resolve of a single that is already made (the common case after start-up).
void BM_ResolveCachedSingle(benchmark::State& state)
{
    auto container = MakeProjectContainer();
    container->Resolve<ILogService>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(container->Resolve<ILogService>());
    }
}
BENCHMARK(BM_ResolveCachedSingle);

// The same service asked for through a scene container (one miss, then the parent).
void BM_ResolveCachedSingleFromChild(benchmark::State& state)
{
    auto container = MakeProjectContainer();
    auto scene = container->CreateSubContainer();
    scene->Bind<Filler<1000>>().AsSingle();
    scene->Resolve<ILogService>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->Resolve<ILogService>());
    }
}
BENCHMARK(BM_ResolveCachedSingleFromChild);

// Building an unbound class with two injected dependencies (a presenter made through the instantiator).
class Presenter {
public:
    using Inject = Engine::Inject<ILogService, Engine::SignalBus>;
    Presenter(std::shared_ptr<ILogService> log, std::shared_ptr<Engine::SignalBus> bus)
        : log(std::move(log)), bus(std::move(bus))
    {
    }
    std::shared_ptr<ILogService> log;
    std::shared_ptr<Engine::SignalBus> bus;
};

void BM_InstantiateWithTwoDependencies(benchmark::State& state)
{
    auto container = MakeProjectContainer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(container->Instantiate<Presenter>());
    }
}
BENCHMARK(BM_InstantiateWithTwoDependencies);

} // namespace

BENCHMARK_MAIN();
