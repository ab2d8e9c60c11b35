// The object-model binding kinds, driven through a stand-in object model defined here the way
// engine/scene defines the real one (see engine/di/ObjectModelSource.h).

#include "engine/di/DiContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct FakeObject {
    std::string name;
    bool destroyed = false;
};

// Every object the stand-in made, and what happened, in order.
struct FakeWorld {
    std::vector<std::shared_ptr<FakeObject>> objects;
    std::vector<std::string> events;
};
// The record of the running test, set by the fixture. The source templates below are static and
// receive only a container and options, so they reach the record through this pointer. It is null
// outside a test.
FakeWorld* world = nullptr;

// An object template handle of the stand-in.
struct FakeTemplate {
    // Becomes the name of the copy, with "(Clone)" added.
    std::string key;
    // False plays a template that cannot be found, which the source answers by throwing.
    bool present = true;
};

class IUpdate {
public:
    virtual ~IUpdate() = default;
};

// Writes its disposal and its destruction into the world as two separate events, so a test can see
// their order.
class UpdateManager : public IUpdate, public IDisposable {
public:
    using Interfaces = Engine::Interfaces<IUpdate, IDisposable>;
    using InjectInit = Engine::Inject<SignalBus>;
    void Init(std::shared_ptr<SignalBus> bus) { signalBus = std::move(bus); }
    ~UpdateManager() override
    {
        // A component can be destroyed after the fixture has cleared the pointer; then nothing is
        // recorded.
        if (world) {
            world->events.push_back("released UpdateManager");
        }
    }
    void Dispose() override { world->events.push_back("dispose UpdateManager"); }
    // Null until Init runs, so a test can tell from it whether injection took place.
    std::shared_ptr<SignalBus> signalBus;
    std::shared_ptr<FakeObject> owner;
};

class LineDrawer {
public:
    std::shared_ptr<FakeObject> owner;
};

// Makes a named object, ties its end to the container and returns a component that shares
// ownership of it. The component comes back without its Init having run; that is left to the
// container. TComponent needs a default constructor and an owner field.
template <class TComponent> std::shared_ptr<TComponent> MakeOnNewObject(DiContainer& container, const std::string& name)
{
    auto object = std::make_shared<FakeObject>();
    object->name = name;
    world->objects.push_back(object);
    world->events.push_back("made " + name);
    // Captures the shared pointer by value, so the object lives at least as long as the hook, even
    // if the component goes first. The hook uses world without a check, so the container must be
    // disposed while world is still set.
    container.AddDisposeHook([object] {
        object->destroyed = true;
        world->events.push_back("destroyed " + object->name);
    });
    auto component = std::make_shared<TComponent>();
    component->owner = object;
    return component;
}

} // namespace

namespace Engine {

// A specialization has to stand in the template's own namespace and be declared before the
// bindings below first use it.
template <> struct NewComponentOnNewGameObjectSource<UpdateManager> {
    static std::shared_ptr<UpdateManager> Create(DiContainer& container, const ObjectModelOptions& options)
    {
        // An empty name falls back to the component's type name; a test that sets "Update Manager"
        // gets exactly that.
        return MakeOnNewObject<UpdateManager>(container, options.gameObjectName.empty() ? options.componentTypeName
                                                                                        : options.gameObjectName);
    }
};

// Fixes only the template handle type, so one definition serves each component type copied from a
// FakeTemplate.
template <class TComponent> struct ComponentInNewPrefabSource<TComponent, FakeTemplate> {
    static std::shared_ptr<TComponent> Create(DiContainer& container, const FakeTemplate& prefab,
                                              const ObjectModelOptions&)
    {
        // Checked before anything is made, so a failed creation leaves no object, event or hook
        // behind.
        if (!prefab.present) {
            throw InvalidOperationException("The template for '" + TypeName<TComponent>() + "' is missing");
        }
        return MakeOnNewObject<TComponent>(container, prefab.key + "(Clone)");
    }
};

} // namespace Engine

namespace {

class ObjectModelBindingTest : public ::testing::Test {
protected:
    ObjectModelBindingTest()
    {
        // Has to be set before a binding builds its first object. The members are already
        // constructed when this body runs.
        world = &fakeWorld;
        container->Bind<SignalBus>().AsSingle();
    }
    ~ObjectModelBindingTest() override
    {
        // Disposal comes first because UpdateManager::Dispose and the hooks write through world;
        // clearing it earlier would make them follow a null pointer. After a test that disposed
        // the container itself, this is a second call.
        container->Dispose();
        world = nullptr;
    }

    // Declared before the container, so it is destroyed after it.
    FakeWorld fakeWorld;
    std::shared_ptr<DiContainer> container = DiContainer::Create();
};

TEST_F(ObjectModelBindingTest, ANewComponentOnANewObjectIsInjectedSharedAndEndsWithTheContainer)
{
    container->BindInterfacesAndSelfTo<UpdateManager>()
        .FromNewComponentOnNewGameObject()
        .WithGameObjectName("Update Manager")
        .AsSingle()
        .NonLazy();
    container->Bind<IUpdate>().To<UpdateManager>().FromNewComponentOnNewGameObject().AsSingle(); // shares the single
    container->Start();

    // One object for two bindings: the second led to no further creation. Nothing was resolved
    // yet, so Start made it because of NonLazy.
    ASSERT_EQ(fakeWorld.objects.size(), 1u);
    EXPECT_EQ(fakeWorld.objects[0]->name, "Update Manager");
    auto manager = container->Resolve<UpdateManager>();
    EXPECT_EQ(manager->signalBus, container->Resolve<SignalBus>()); // its Init ran
    for (const auto& update : container->ResolveAll<IUpdate>()) {
        // Both sides are compared as IUpdate pointers, since a base part need not share the
        // address of the whole object.
        EXPECT_EQ(update.get(), static_cast<IUpdate*>(manager.get()));
    }

    // The test's own reference has to go first. Otherwise the component would outlive Dispose, and
    // "released" could not come before "destroyed".
    manager.reset();
    container->Dispose();
    EXPECT_TRUE(fakeWorld.objects[0]->destroyed);
    // The object goes only after the container let go of its component.
    EXPECT_THAT(fakeWorld.events, ElementsAre("made Update Manager", "dispose UpdateManager", "released UpdateManager",
                                              "destroyed Update Manager"));
}

TEST_F(ObjectModelBindingTest, AComponentFromANewTemplateCopyAndAMissingTemplateFailsTheStart)
{
    container->Bind<LineDrawer>().FromComponentInNewPrefab(FakeTemplate{"line"}).AsSingle().NonLazy();
    container->Start();
    EXPECT_EQ(container->Resolve<LineDrawer>()->owner->name, "line(Clone)");

    // The failing binding goes into a sub-container, apart from the parent's LineDrawer, which has
    // already been made.
    auto scene = container->CreateSubContainer();
    scene->Bind<LineDrawer>().FromComponentInNewPrefab(FakeTemplate{"line", false}).AsSingle().NonLazy();
    try {
        scene->Start();
        FAIL() << "a missing template must fail the container's start";
    } catch (const InvalidOperationException& e) {
        // The source puts the component's type name into its message, and that name has to survive
        // the way out through Start.
        EXPECT_THAT(e.what(), HasSubstr("LineDrawer"));
    }
}

TEST_F(ObjectModelBindingTest, AGenericFactoryBindingIsTreatedAsBuiltByTheContainer)
{
    int hooks = 0;
    // The lambda only makes the object and its component. The checks show that the container still
    // injects the result and calls the hook, as it would for a component it built itself.
    container->Bind<UpdateManager>()
        .FromFactory([](DiContainer& c) { return MakeOnNewObject<UpdateManager>(c, "made by hand"); })
        .AsCached()
        .OnInstantiated([&hooks](const std::shared_ptr<UpdateManager>& manager) {
            EXPECT_NE(manager->signalBus, nullptr); // Init ran first
            ++hooks;
        });
    // Both resolves give one instance, and the hook count stays at 1, so the hook belongs to the
    // creation and not to each resolve.
    EXPECT_EQ(container->Resolve<UpdateManager>(), container->Resolve<UpdateManager>());
    EXPECT_EQ(hooks, 1);
}

} // namespace
