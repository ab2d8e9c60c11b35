/*
 * Binds types in a DiContainer, resolves a factory or a memory pool from it, and checks the
 * objects that come out. A plain factory builds a new object per Create, joining injected
 * dependencies with the caller's argument, while a pooled one hands despawned objects out again
 * and reports through the OnSpawned and OnDespawned hooks. The sample types record what happened
 * to them in fields, a static counter and an event list, which the tests compare afterwards. In
 * each test the bindings are made before the first Resolve.
 */
#include "engine/di/DiContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

struct MiscParamBlueprint {
    float speed = 2.5f;
};

// A drawing strategy made afresh by its factory, with an injected dependency and a caller's argument.
class WacomDrawing {
public:
    // Only declared here: the definition below derives from a template that takes WacomDrawing
    // itself as an argument.
    class Factory;
    using Inject = Engine::Inject<MiscParamBlueprint, Arg<int>>;
    // The parameters follow the order of Inject: the injected pointer first, then the int handed
    // to Create, so Create(2) ends as stroke 2.
    WacomDrawing(std::shared_ptr<MiscParamBlueprint> misc, int stroke) : misc(std::move(misc)), stroke(stroke) {}
    std::shared_ptr<MiscParamBlueprint> misc;
    int stroke;
};

class WacomDrawing::Factory : public PlaceholderFactory<WacomDrawing, int> {
public:
    using PlaceholderFactory::PlaceholderFactory;
};

// Takes the factory, as a consumer does.
class DrawerController {
public:
    using InjectInit = Engine::Inject<WacomDrawing::Factory>;
    // Reached through InjectInit once the controller exists, so the factory is null until then.
    void Init(std::shared_ptr<WacomDrawing::Factory> factory) { wacomDrawing = std::move(factory); }
    std::shared_ptr<WacomDrawing::Factory> wacomDrawing;
};

TEST(Factory, EachCreateBuildsANewInjectedObject)
{
    auto container = DiContainer::Create();
    container->Bind<MiscParamBlueprint>().AsSingle();
    container->BindFactory<WacomDrawing, WacomDrawing::Factory>();
    container->Bind<DrawerController>().AsSingle();

    auto controller = container->Resolve<DrawerController>();
    auto first = controller->wacomDrawing->Create(1);
    auto second = controller->wacomDrawing->Create(2);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->stroke, 1);
    EXPECT_EQ(second->stroke, 2);
    // The blueprint is bound AsSingle, so the drawing holds the very instance that the container
    // gives out.
    EXPECT_EQ(first->misc, container->Resolve<MiscParamBlueprint>());
    EXPECT_EQ(controller->wacomDrawing, container->Resolve<WacomDrawing::Factory>()); // one factory per binding
    // Without a pool option in the binding, the factory reports a null pool.
    EXPECT_EQ(controller->wacomDrawing->Pool(), nullptr);
}

TEST(Factory, AFactoryFromAMethodAndAFactoryThatOutlivesItsContainer)
{
    // Declared outside the block below, so it still holds the factory after the container pointer
    // is gone.
    std::shared_ptr<PlaceholderFactory<WacomDrawing, int>> factory;
    {
        auto container = DiContainer::Create();
        container->BindFactory<WacomDrawing, PlaceholderFactory<WacomDrawing, int>>().FromMethod(
            [](DiContainer&, int stroke) {
                // Makes its own blueprint, so none has to be bound. The factor shows that this
                // lambda did the work: Create(3) gives stroke 30.
                return std::make_shared<WacomDrawing>(std::make_shared<MiscParamBlueprint>(), stroke * 10);
            });
        factory = container->Resolve<PlaceholderFactory<WacomDrawing, int>>();
        EXPECT_EQ(factory->Create(3)->stroke, 30);
        container->Dispose();
    }
    // The factory object is still alive, but with its container disposed Create throws instead of
    // building.
    EXPECT_THROW(factory->Create(1), InvalidOperationException);
}

// A pooled timer: learns its pool while spawned and gives itself back from Dispose.
class AutoCooldownTimer : public PoolableItem, public IDisposable {
public:
    class Factory;
    using InjectInit = Engine::Inject<MiscParamBlueprint>;
    // Counts constructions over all instances; a reused timer does not pass here again.
    AutoCooldownTimer() { ++made; }
    void Init(std::shared_ptr<MiscParamBlueprint>) { events.push_back("init"); }
    void OnSpawned(double seconds)
    {
        // The cast makes 5.0 log as "spawned 5" and not as "spawned 5.000000".
        events.push_back("spawned " + std::to_string(static_cast<int>(seconds)));
        // Read inside the hook, so the flag tells whether the pool was already known at that
        // moment.
        pooled = SpawningPool() != nullptr;
    }
    void OnDespawned() { events.push_back("despawned"); }
    void Dispose() override { ReturnToPool(); }

    std::vector<std::string> events;
    bool pooled = false;
    static inline int made = 0;
};

class AutoCooldownTimer::Factory : public PlaceholderFactory<AutoCooldownTimer, double> {
public:
    using PlaceholderFactory::PlaceholderFactory;
};

TEST(Factory, APooledFactoryReusesDespawnedItemsAndCallsTheHooks)
{
    // The counter is static and keeps its value between tests, so it has to start from zero for
    // the exact counts below.
    AutoCooldownTimer::made = 0;
    auto container = DiContainer::Create();
    container->Bind<MiscParamBlueprint>().AsSingle();
    container->BindFactory<AutoCooldownTimer, AutoCooldownTimer::Factory>().FromPoolableMemoryPool().WithInitialSize(1);

    auto factory = container->Resolve<AutoCooldownTimer::Factory>();
    ASSERT_NE(factory->Pool(), nullptr);
    EXPECT_EQ(factory->Pool()->NumInactive(), 1u); // made when the factory was

    auto timer = factory->Create(5);
    EXPECT_TRUE(timer->pooled);
    auto other = factory->Create(6); // the pool is empty: a new one
    EXPECT_EQ(AutoCooldownTimer::made, 2);
    EXPECT_EQ(factory->Pool()->NumActive(), 2u);

    timer->Dispose(); // gives itself back
    EXPECT_FALSE(timer->IsSpawned());
    EXPECT_FALSE(timer->ReturnToPool()); // already back: nothing happens
    auto reused = factory->Create(7);
    EXPECT_EQ(reused, timer);
    EXPECT_EQ(AutoCooldownTimer::made, 2);
    // Init ran once, when the timer was made. Reuse adds only the spawn hook, so "init" does not
    // appear a second time.
    EXPECT_THAT(timer->events, ElementsAre("init", "spawned 5", "despawned", "spawned 7"));
    EXPECT_EQ(factory->Pool()->NumTotal(), 2u);
}

// Needs no pool base class: the two hooks are called on a class that derives from nothing, here
// without arguments.
class Bullet {
public:
    void OnSpawned() { ++spawns; }
    void OnDespawned() { ++despawns; }
    int spawns = 0;
    int despawns = 0;
};

TEST(Factory, ABoundMemoryPoolSpawnsAndDespawnsDirectly)
{
    auto container = DiContainer::Create();
    container->BindMemoryPool<Bullet>().WithInitialSize(2);
    auto pool = container->Resolve<MemoryPool<Bullet>>();
    EXPECT_EQ(pool->NumInactive(), 2u);

    auto a = pool->Spawn();
    auto b = pool->Spawn();
    auto c = pool->Spawn();
    // Two bullets were ready and the third Spawn found none left, so the total grew from 2 to 3.
    EXPECT_EQ(pool->NumTotal(), 3u);
    pool->Despawn(b);
    EXPECT_EQ(pool->Spawn(), b); // the last despawned comes back first
    EXPECT_EQ(b->spawns, 2);
    EXPECT_EQ(b->despawns, 1);

    // Despawn accepts a plain reference as well as a shared pointer.
    pool->Despawn(*a);
    EXPECT_THROW(pool->Despawn(a), InvalidOperationException); // twice
    // A bullet that the pool did not make is refused just like one given back twice.
    EXPECT_THROW(pool->Despawn(std::make_shared<Bullet>()), InvalidOperationException);
    pool->Clear();
    EXPECT_EQ(pool->NumInactive(), 0u);
    // Clear drops only the inactive bullet, which is a. The other two are still out and stay
    // counted.
    EXPECT_EQ(pool->NumActive(), 2u);
}

} // namespace
