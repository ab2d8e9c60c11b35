/*
 * Pins down how the dependency container builds, shares, starts and ends objects. Most tests bind
 * small local services, resolve or start, and then check object identity, counters or a shared
 * Trace whose lines give the exact order of constructors, Init calls, Initialize calls and
 * disposals. Services state what they need through their Inject and InjectInit aliases, and the
 * container supplies it. The trace has to be bound before a service that takes it is built. Later
 * tests cover child containers, the end step, error messages, arguments, hooks and installers.
 */
#include "engine/di/DiContainer.h"
#include "engine/core/Log.h"
#include "engine/di/SignalBusInstaller.h"
#include "tests/support/DiSignalRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// What the services below did, in order.
struct Trace {
    // Tests that check only the end step clear this first, so that construction lines do not enter
    // the comparison.
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

class ILogService {
public:
    virtual ~ILogService() = default;
    virtual std::string Name() const = 0;
};

// Has two bases, so one object can be requested under two interfaces. The Interfaces alias lists
// what the BindInterfaces calls bind, while Trace is requested both for the constructor and for
// Init.
class LogService : public ILogService, public IDisposable {
public:
    using Inject = Engine::Inject<Trace>;
    using InjectInit = Engine::Inject<Trace>;
    using Interfaces = Engine::Interfaces<ILogService, IDisposable>;

    // The parameter hides the field and has already been moved from when the body runs, so this->
    // is needed; plain trace would be an empty pointer here.
    explicit LogService(std::shared_ptr<Trace> trace) : trace(std::move(trace)) { this->trace->Add("ctor LogService"); }
    void Init(std::shared_ptr<Trace>) { trace->Add("init LogService"); }
    void Dispose() override { trace->Add("dispose LogService"); }
    std::string Name() const override { return "LogService"; }

    std::shared_ptr<Trace> trace;
};

// Needs no Trace and is not disposable, so it can be built in containers without a trace and adds
// no lines to one.
class OtherLogService : public ILogService {
public:
    std::string Name() const override { return "OtherLogService"; }
};

// A service with a constructor dependency and an injected Init; records the order.
class GameState {
public:
    using Inject = Engine::Inject<Trace, ILogService>;
    using InjectInit = Engine::Inject<ILogService>;

    // Here log is copied, not moved, because the body still reads the parameter; after a move,
    // log->Name() would go through a null pointer.
    GameState(std::shared_ptr<Trace> trace, std::shared_ptr<ILogService> log) : trace(std::move(trace)), log(log)
    {
        this->trace->Add("ctor GameState with " + log->Name());
    }
    void Init(std::shared_ptr<ILogService> initLog)
    {
        // Uses the injected parameter and not the stored field, so the line shows what the
        // container passed to Init itself.
        trace->Add("init GameState with " + initLog->Name());
        initialised = true;
    }

    std::shared_ptr<Trace> trace;
    std::shared_ptr<ILogService> log;
    bool initialised = false;
};

// Named services that only record their construction, start and end.
template <int N> class Service : public IInitializable, public IDisposable {
public:
    using Inject = Engine::Inject<Trace>;
    using Interfaces = Engine::Interfaces<IInitializable, IDisposable>;

    explicit Service(std::shared_ptr<Trace> trace) : trace(std::move(trace)) { this->trace->Add("ctor " + Name()); }
    void Initialize() override { trace->Add("initialize " + Name()); }
    void Dispose() override { trace->Add("dispose " + Name()); }
    // Each N is a type of its own and so can have its own binding; the number also appears in the
    // trace, as in "ctor S2" for Service<2>.
    static std::string Name() { return "S" + std::to_string(N); }

    std::shared_ptr<Trace> trace;
};

using S1 = Service<1>;
using S2 = Service<2>;
using S3 = Service<3>;
using S4 = Service<4>;

// Needs S1 in its constructor.
class NeedsS1 {
public:
    using Inject = Engine::Inject<Trace, S1>;
    // The S1 parameter is unused. It is there to make the container build S1 first, even when S1
    // itself is bound lazily.
    NeedsS1(std::shared_ptr<Trace> trace, std::shared_ptr<S1>) { trace->Add("ctor NeedsS1"); }
};

class IFoo {
public:
    virtual ~IFoo() = default;
};
class Foo : public IFoo {
public:
    Foo() { ++made; }
    // One counter for the whole process, so a test must set it to zero before it counts.
    static inline int made = 0;
};

// Binds one ready-made Trace and returns the same object, so the test reads the lines that the
// services write.
std::shared_ptr<Trace> BindTrace(DiContainer& container)
{
    auto trace = std::make_shared<Trace>();
    container.BindInstance(trace);
    return trace;
}

// --- Scopes ---

struct ScopeCase {
    const char* name;
    // The two bindings have different binder types, hence two functions. The generic lambdas in
    // the table below fit both.
    std::function<void(ConcreteBinder<IFoo, Foo>)> scopeInterface;
    std::function<void(ConcreteBinder<Foo, Foo>)> scopeSelf;
    bool sameAcrossResolves;
    bool sameAcrossBindings;
    // How many Foo objects the four resolves of the test should create in total.
    int made;
};

class ScopeTest : public ::testing::TestWithParam<ScopeCase> {};

// Two bindings lead to the same class and each is resolved twice. A single gives one object for
// all four requests, a cached scope gives one per binding and so two, and a transient gives four.
TEST_P(ScopeTest, SingleIsPerConcreteClassCachedPerBindingTransientPerConsumer)
{
    const ScopeCase& param = GetParam();
    Foo::made = 0;
    auto container = DiContainer::Create();
    param.scopeInterface(container->Bind<IFoo>().To<Foo>());
    param.scopeSelf(container->Bind<Foo>());

    auto first = container->Resolve<IFoo>();
    auto second = container->Resolve<IFoo>();
    auto self = container->Resolve<Foo>();
    // The result is dropped on purpose: this fourth request matters for the count, where a
    // transient makes another Foo and the other scopes do not.
    container->Resolve<Foo>();

    EXPECT_EQ(first == second, param.sameAcrossResolves);
    // Both sides are compared as IFoo pointers, since the objects were requested under different
    // types.
    EXPECT_EQ(static_cast<IFoo*>(self.get()) == first.get(), param.sameAcrossBindings);
    EXPECT_EQ(Foo::made, param.made);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DiContainer, ScopeTest,
    ::testing::Values(ScopeCase{"single", [](auto b) { b.AsSingle(); }, [](auto b) { b.AsSingle(); }, true, true, 1},
                      ScopeCase{"cached", [](auto b) { b.AsCached(); }, [](auto b) { b.AsCached(); }, true, false, 2},
                      ScopeCase{"transient", [](auto b) { b.AsTransient(); }, [](auto b) { b.AsTransient(); }, false,
                                false, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiContainer, CachedStatementSharesOneObjectAcrossTheTypesItBinds)
{
    auto container = DiContainer::Create();
    auto trace = BindTrace(*container);
    container->BindInterfacesAndSelfTo<LogService>().AsCached();
    auto self = container->Resolve<LogService>();
    // With two bases, the interface parts of one object can lie at different addresses. Casting
    // self to each interface first makes the comparison one of object identity.
    EXPECT_EQ(container->Resolve<ILogService>().get(), static_cast<ILogService*>(self.get()));
    EXPECT_EQ(container->Resolve<IDisposable>().get(), static_cast<IDisposable*>(self.get()));
    // The match is exact, so a second object behind one of the three types would show up as extra
    // lines.
    EXPECT_THAT(trace->lines, ElementsAre("ctor LogService", "init LogService"));
}

// --- Start ---

TEST(DiContainer, StartMakesEagerBindingsInDeclarationOrderThenInitializesInBindingOrder)
{
    auto container = DiContainer::Create();
    auto trace = BindTrace(*container);
    container->Bind<S1>().AsSingle();                      // lazy; made through NeedsS1
    container->BindInterfacesAndSelfTo<S2>().AsSingle();   // takes part in the start step
    container->Bind<S3>().AsSingle().NonLazy();            // eager, not initializable as bound
    container->Bind<NeedsS1>().AsCached().NonLazy();       // eager
    container->Bind<IInitializable>().To<S2>().AsSingle(); // the same S2 again: initialized once
    container->Bind<S4>().AsSingle();                      // lazy and unused: never made
    container->Bind<ILogService>().To<LogService>().AsSingle().NonLazy();

    EXPECT_TRUE(trace->lines.empty()); // nothing is made while binding
    container->Start();
    // The eager bindings come first, in the order they were declared: S3, then NeedsS1, which
    // pulls in S1, then LogService. S2 is not marked NonLazy, so although it was bound early it is
    // made only for the initialize step that follows.
    EXPECT_THAT(trace->lines, ElementsAre("ctor S3", "ctor S1", "ctor NeedsS1", "ctor LogService", "init LogService",
                                          "ctor S2", "initialize S2"));
    // Start works once per container; a second call is an error and does not repeat the initialize
    // step.
    EXPECT_THROW(container->Start(), InvalidOperationException);
}

TEST(DiContainer, ConstructorRunsBeforeTheInjectedInit)
{
    auto container = DiContainer::Create();
    auto trace = BindTrace(*container);
    container->Bind<ILogService>().To<LogService>().AsSingle();
    container->Bind<GameState>().AsSingle();

    auto state = container->Resolve<GameState>();
    EXPECT_TRUE(state->initialised);
    // A dependency is complete, including its own Init, before it is handed to a constructor. That
    // is why "init LogService" comes before "ctor GameState".
    EXPECT_THAT(trace->lines, ElementsAre("ctor LogService", "init LogService", "ctor GameState with LogService",
                                          "init GameState with LogService"));
}

// A base with its own injected method, and a subclass that adds one (base first).
class GameUpdateBase {
public:
    // Takes the container by reference, which shows that injected methods are not limited to
    // shared pointers. shared_from_this turns the reference into an owning pointer to keep.
    void Init(std::shared_ptr<Trace> trace, DiContainer& container)
    {
        trace->Add("base Init");
        // The derived Init writes through this field, so this method has to run first.
        this->trace = trace;
        this->container = container.shared_from_this();
    }
    std::shared_ptr<Trace> trace;
    std::shared_ptr<DiContainer> container;
};

class PlayerElementLike : public GameUpdateBase {
private:
    // Hides the base Init instead of overriding it, so both run only because InjectMethods lists
    // both. It may stay private because the pointer to it is taken inside the class. The vector
    // parameter asks for all bindings of the type, not just one.
    void Init(const std::shared_ptr<ILogService>& log, std::vector<std::shared_ptr<ILogService>> all)
    {
        trace->Add("derived Init with " + log->Name() + " of " + std::to_string(all.size()));
    }

public:
    using InjectInit = Engine::InjectMethods<&GameUpdateBase::Init, &PlayerElementLike::Init>;
};

TEST(DiContainer, InjectedMethodsRunInListedOrderAndInjectIntoObjectsMadeElsewhere)
{
    auto container = DiContainer::Create();
    auto trace = BindTrace(*container);
    container->Bind<ILogService>().To<LogService>().AsSingle();

    PlayerElementLike element; // e.g. a component made from an object template
    // The element is a local object that the container neither made nor has a binding for; Inject
    // only calls its listed methods.
    container->Inject(element);
    EXPECT_EQ(element.container, container);
    // LogService is built after "base Init", so the arguments of each method are resolved just
    // before that method runs and not all in advance. The final 1 is the size of the vector: one
    // ILogService binding.
    EXPECT_THAT(trace->lines,
                ElementsAre("base Init", "ctor LogService", "init LogService", "derived Init with LogService of 1"));
}

// --- From a getter ---

struct KelvaneLocalData {
    int coins = 0;
};

class HandleLocalDataServices {
public:
    // Makes a new object and counts every call, so both the count and the identity of the result
    // reveal whether the getter ran again.
    template <class T> std::shared_ptr<T> Load()
    {
        ++loads;
        return std::make_shared<T>();
    }
    int loads = 0;
    // The value 42 differs from the default of 0, so a freshly made record cannot be mistaken for
    // this one.
    KelvaneLocalData embedded{42};
};

TEST(DiContainer, FromResolveGetterTakesItsObjectFromAnotherService)
{
    auto container = DiContainer::Create();
    container->Bind<HandleLocalDataServices>().AsCached().NonLazy();
    container->Bind<KelvaneLocalData>()
        .FromResolveGetter<HandleLocalDataServices>(
            [](HandleLocalDataServices& store) { return store.Load<KelvaneLocalData>(); })
        .AsCached();
    // Makes the eager store but not the record, so the getter has not been called at this point.
    container->Start();

    auto store = container->Resolve<HandleLocalDataServices>();
    EXPECT_EQ(store->loads, 0); // lazy: read on first request
    auto record = container->Resolve<KelvaneLocalData>();
    // The cached scope also holds for a getter's result: the second request returns the same
    // record and loads stays at 1.
    EXPECT_EQ(container->Resolve<KelvaneLocalData>(), record);
    EXPECT_EQ(store->loads, 1);
}

TEST(DiContainer, AGetterReturningAReferenceKeepsItsSourceAlive)
{
    // Declared outside the block so that it outlives the container and every local handle to the
    // store.
    std::shared_ptr<KelvaneLocalData> record;
    {
        auto container = DiContainer::Create();
        container->Bind<HandleLocalDataServices>().AsCached();
        container->Bind<KelvaneLocalData>()
            .FromResolveGetter<HandleLocalDataServices>(
                [](HandleLocalDataServices& store) -> KelvaneLocalData& { return store.embedded; })
            .AsTransient();
        record = container->Resolve<KelvaneLocalData>();
        // The same address means that the result is the member inside the store and not a copy of
        // it.
        EXPECT_EQ(record.get(), &container->Resolve<HandleLocalDataServices>()->embedded);
        // Makes the container let go of its instances, which leaves record as the pointer that
        // keeps the store alive.
        container->Dispose();
    }
    EXPECT_EQ(record->coins, 42); // still valid: the pointer shares the store's ownership
}

class SceneDirector {
public:
    virtual ~SceneDirector() = default;
    virtual std::string Name() const { return "framework"; }
};
class CasualSceneDirector : public SceneDirector {
public:
    std::string Name() const override { return "casual"; }
};

TEST(DiContainer, RebindToAnotherBindingsObjectGivesOneDirectorToEveryConsumer)
{
    // Runs the same checks for both ways to redirect a binding: a getter that returns the other
    // service, and FromResolve on the concrete type.
    for (bool viaGetter : {true, false}) {
        auto container = DiContainer::Create();
        // This binding has to be replaced and not merely joined by another, because Resolve fails
        // when it finds two bindings for one type.
        container->Bind<SceneDirector>().AsCached(); // the framework's binding
        container->Bind<CasualSceneDirector>().AsSingle().NonLazy();
        if (viaGetter) {
            container->Rebind<SceneDirector>()
                .FromResolveGetter<CasualSceneDirector>([](const std::shared_ptr<CasualSceneDirector>& d) { return d; })
                .AsSingle();
        } else {
            container->Rebind<SceneDirector>().To<CasualSceneDirector>().FromResolve().AsSingle();
        }
        container->Start();
        auto director = container->Resolve<SceneDirector>();
        EXPECT_EQ(director->Name(), "casual");
        // Equal addresses show that the base type leads to the existing casual director and not to
        // a second one.
        EXPECT_EQ(director.get(), static_cast<SceneDirector*>(container->Resolve<CasualSceneDirector>().get()));
    }
}

// --- Unbind and rebind ---

struct BlueprintConfig {
    // Makes the type polymorphic, which the dynamic_cast in the test below requires.
    virtual ~BlueprintConfig() = default;
};
struct DebugBlueprintConfig : BlueprintConfig {};
struct BlueprintReaderManager {
    BlueprintReaderManager() { ++made; }
    static inline int made = 0;
};

TEST(DiContainer, UnbindRemovesABindingAndRebindReplacesIt)
{
    BlueprintReaderManager::made = 0;
    auto container = DiContainer::Create();
    container->Bind<BlueprintConfig>().AsSingle();
    container->Bind<BlueprintReaderManager>().AsSingle().NonLazy();

    EXPECT_TRUE(container->Unbind<BlueprintReaderManager>());
    // The return value tells whether something was removed, so repeating the call gives false and
    // is not an error.
    EXPECT_FALSE(container->Unbind<BlueprintReaderManager>());
    container->Rebind<BlueprintConfig>().To<DebugBlueprintConfig>().AsSingle();
    container->Start();

    EXPECT_EQ(BlueprintReaderManager::made, 0); // its eager binding went with it
    EXPECT_FALSE(container->HasBinding<BlueprintReaderManager>());
    // TryResolve reports a missing binding as null, where Resolve would throw.
    EXPECT_EQ(container->TryResolve<BlueprintReaderManager>(), nullptr);
    EXPECT_NE(dynamic_cast<DebugBlueprintConfig*>(container->Resolve<BlueprintConfig>().get()), nullptr);
    // Had Rebind only added a binding, this would be 2.
    EXPECT_EQ(container->ResolveAll<BlueprintConfig>().size(), 1u);

    auto child = container->CreateSubContainer();
    EXPECT_FALSE(child->Unbind<BlueprintConfig>()); // a child cannot remove its parent's binding
    EXPECT_TRUE(child->HasBinding<BlueprintConfig>());
    // HasBinding also looks in the parent, while HasLocalBinding looks only at the child itself.
    // The child therefore answers true to the first and false to the second.
    EXPECT_FALSE(child->HasLocalBinding<BlueprintConfig>());
}

// --- Child containers ---

class NeedsContainer {
public:
    using Inject = Engine::Inject<DiContainer>;
    explicit NeedsContainer(std::shared_ptr<DiContainer> container) : container(std::move(container)) {}
    // An owning pointer, so when the container keeps this service the two hold each other.
    // Reference counts alone would not free them.
    std::shared_ptr<DiContainer> container;
};

// Belongs to a scene but takes its log service from wherever the scene finds one, which the child
// container tests use to see which binding was chosen.
class ScenePresenter : public IDisposable {
public:
    using Inject = Engine::Inject<Trace, ILogService>;
    using Interfaces = Engine::Interfaces<IDisposable>;
    ScenePresenter(std::shared_ptr<Trace> trace, std::shared_ptr<ILogService> log)
        : trace(std::move(trace)), log(std::move(log))
    {
    }
    void Dispose() override { trace->Add("dispose ScenePresenter"); }
    std::shared_ptr<Trace> trace;
    std::shared_ptr<ILogService> log;
};

TEST(DiContainer, AChildResolvesFromItsParentAndEndsOnlyItsOwnInstances)
{
    auto project = DiContainer::Create();
    auto trace = BindTrace(*project);
    project->BindInterfacesTo<LogService>().AsSingle();
    project->Bind<NeedsContainer>().AsSingle();

    auto scene = project->CreateSubContainer();
    scene->BindInterfacesAndSelfTo<ScenePresenter>().AsSingle();
    scene->Start();

    auto presenter = scene->Resolve<ScenePresenter>();
    // The scene has no log binding of its own, so the request goes to the project and shares its
    // single.
    EXPECT_EQ(presenter->log, project->Resolve<ILogService>());
    EXPECT_EQ(scene->Resolve<NeedsContainer>()->container, project); // a parent's binding builds in the parent
    // Instantiate uses no binding and builds in the container it is called on, so the injected
    // container is now the scene.
    EXPECT_EQ(scene->Instantiate<NeedsContainer>()->container, scene);
    EXPECT_FALSE(project->HasBinding<ScenePresenter>());
    EXPECT_EQ(scene->ResolveAll<IDisposable>().size(), 2u); // the scene's, then the project's

    trace->lines.clear();
    scene->Dispose();
    EXPECT_THAT(trace->lines, ElementsAre("dispose ScenePresenter"));
    EXPECT_THROW(scene->Resolve<ScenePresenter>(), InvalidOperationException);
    // The project's log service outlives the scene: it was used there but is owned by the
    // project's binding.
    EXPECT_EQ(project->Resolve<ILogService>()->Name(), "LogService");

    auto next = project->CreateSubContainer(); // the next scene gets its own objects
    next->BindInterfacesAndSelfTo<ScenePresenter>().AsSingle();
    // presenter still holds the first object, so its address cannot have been reused and a
    // difference here is reliable.
    EXPECT_NE(next->Resolve<ScenePresenter>(), presenter);
}

TEST(DiContainer, AChildBindingHidesTheParentsAndDisposingTheParentEndsLiveChildrenFirst)
{
    auto project = DiContainer::Create();
    auto trace = BindTrace(*project);
    project->BindInterfacesTo<LogService>().AsSingle();
    auto scene = project->CreateSubContainer();
    scene->Bind<ILogService>().To<OtherLogService>().AsSingle();
    scene->BindInterfacesAndSelfTo<ScenePresenter>().AsSingle();

    // The local binding is used alone. Parent and child bindings of one type do not add up to the
    // ambiguity error that two bindings in one container cause.
    EXPECT_EQ(scene->Resolve<ScenePresenter>()->log->Name(), "OtherLogService");
    // Besides the check, this creates the project's LogService. Only created services are
    // disposed, so the "dispose LogService" line below depends on it.
    EXPECT_EQ(project->Resolve<ILogService>()->Name(), "LogService");

    trace->lines.clear();
    project->Dispose();
    EXPECT_THAT(trace->lines, ElementsAre("dispose ScenePresenter", "dispose LogService"));
    EXPECT_TRUE(scene->IsDisposed());
}

TEST(DiContainer, DroppingTheOwningHandleDisposesEvenWhenAServiceHoldsItsContainer)
{
    // Made outside the block so that the lines can still be read after the container's handle is
    // gone.
    auto trace = std::make_shared<Trace>();
    std::shared_ptr<NeedsContainer> holder;
    {
        auto container = DiContainer::Create();
        container->BindInstance(trace);
        container->BindInterfacesTo<LogService>().AsSingle();
        container->Bind<NeedsContainer>().AsSingle(); // holds its own container
        // The service must exist before the handle is dropped, or there would be nothing to
        // dispose.
        container->Resolve<ILogService>();
        holder = container->Resolve<NeedsContainer>();
    }
    // The container object still exists here because holder points to it, so the end step was
    // started by dropping the handle from Create and not by the last reference going away.
    EXPECT_EQ(trace->lines.back(), "dispose LogService");
    EXPECT_TRUE(holder->container->IsDisposed());
    EXPECT_THROW(holder->container->Resolve<ILogService>(), InvalidOperationException);
}

// --- End step ---

class ThrowingDisposable : public IDisposable {
public:
    using Interfaces = Engine::Interfaces<IDisposable>;
    // Stands between S1 and S3 in binding order, so "dispose S3" in the trace proves that the loop
    // goes on after a failure.
    void Dispose() override { throw InvalidOperationException("dispose failed"); }
};

TEST(DiContainer, DisposeEndsCreatedServicesInBindingOrderOnceEachThenRunsHooksNewestFirst)
{
    auto container = DiContainer::Create();
    auto trace = BindTrace(*container);
    container->BindInterfacesAndSelfTo<S1>().AsSingle();
    container->BindInterfacesAndSelfTo<ThrowingDisposable>().AsSingle();
    container->BindInterfacesAndSelfTo<S2>().AsSingle(); // never made: not disposed
    container->BindInterfacesAndSelfTo<S3>().AsSingle();
    container->Bind<IDisposable>().To<S1>().AsSingle(); // S1 again: disposed once
    // The hooks hold their own pointer to the trace, so they do not depend on the container still
    // having it.
    container->AddDisposeHook([trace] { trace->Add("hook 1"); });
    container->AddDisposeHook([trace] { trace->Add("hook 2"); });
    // S3 is made before S1, the reverse of their binding order, to tell the two orders apart. The
    // weak pointer avoids keeping S3 alive, which would spoil the expired check.
    std::weak_ptr<S3> s3 = container->Resolve<S3>();
    container->Resolve<S1>();
    container->Resolve<ThrowingDisposable>();

    trace->lines.clear();
    // Must exist before Dispose is called in order to catch the message.
    LogCapture log;
    container->Dispose();
    // S1 comes first although it was made after S3, so binding order decides. The hooks follow
    // once the services have ended, last added first.
    EXPECT_THAT(trace->lines, ElementsAre("dispose S1", "dispose S3", "hook 2", "hook 1"));
    EXPECT_TRUE(log.Contains("dispose failed")); // logged; the others still ran
    EXPECT_TRUE(s3.expired());                   // instances are released
    container->Dispose();                        // a second dispose does nothing
    EXPECT_EQ(trace->lines.size(), 4u);
    EXPECT_THROW(container->Resolve<S1>(), InvalidOperationException);
    EXPECT_THROW(container->Bind<S4>(), InvalidOperationException);
}

// --- Errors ---

class Consumer {
public:
    using Inject = Engine::Inject<ILogService>;
    explicit Consumer(std::shared_ptr<ILogService>) {}
};

// CycleA names CycleB before it is defined, so a declaration is needed. Each takes the other in
// its constructor, so neither can be finished first.
class CycleB;
class CycleA {
public:
    using Inject = Engine::Inject<CycleB>;
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
class CycleB {
public:
    using Inject = Engine::Inject<CycleA>;
    explicit CycleB(std::shared_ptr<CycleA>) {}
};

// Mixes both kinds of constructor input: the Arg entry is filled from supplied arguments, the
// other entry from the container.
class HttpClientService {
public:
    using Inject = Engine::Inject<Arg<std::string>, ILogService>;
    HttpClientService(std::string uri, std::shared_ptr<ILogService> log) : uri(std::move(uri)), log(std::move(log)) {}
    std::string uri;
    std::shared_ptr<ILogService> log;
};

struct ErrorCase {
    const char* name;
    // Does the binding as well as the call that should fail, so an error from either step counts.
    std::function<void(DiContainer&)> act;
    // Only fragments of the message are compared, which leaves its remaining wording free to
    // change.
    std::vector<std::string> messageParts;
};

class ResolveErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ResolveErrorTest, FailuresThrowAResolveErrorNamingTheTypes)
{
    const ErrorCase& param = GetParam();
    auto container = DiContainer::Create();
    // Lets cases bind LogService, which needs a Trace, without the trace itself being the cause of
    // an error.
    BindTrace(*container);
    try {
        param.act(*container);
        // Reached only when act returned normally. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << param.name << ": no error";
    } catch (const ResolveException& e) {
        for (const auto& part : param.messageParts) {
            EXPECT_THAT(e.what(), HasSubstr(part)) << param.name;
        }
    }
}

// The case names contain spaces, which test names may not, so the tests are named by index, such
// as Case0, and the readable name appears in failure messages.
INSTANTIATE_TEST_SUITE_P(
    DiContainer, ResolveErrorTest,
    ::testing::Values(
        ErrorCase{"unbound", [](DiContainer& c) { c.Resolve<ILogService>(); }, {"Unable to resolve", "ILogService"}},
        ErrorCase{"unbound dependency names the chain",
                  [](DiContainer& c) {
                      // Consumer itself is bound and only its dependency is missing, so the
                      // message must name both the missing type and the one being built.
                      c.Bind<Consumer>().AsSingle();
                      c.Resolve<Consumer>();
                  },
                  {"'(anonymous namespace)::ILogService'", "while building (anonymous namespace)::Consumer"}},
        ErrorCase{"constructor cycle between singles",
                  [](DiContainer& c) {
                      c.Bind<CycleA>().AsSingle();
                      c.Bind<CycleB>().AsSingle();
                      c.Resolve<CycleA>();
                  },
                  {"Circular dependency", "CycleA -> (anonymous namespace)::CycleB -> (anonymous namespace)::CycleA"}},
        ErrorCase{"constructor cycle between transients",
                  [](DiContainer& c) {
                      // With no scope set, there is no shared instance that could end the
                      // recursion. The cycle must be noticed from the types already being built.
                      c.Bind<CycleA>();
                      c.Bind<CycleB>();
                      c.Resolve<CycleB>();
                  },
                  {"Circular dependency"}},
        ErrorCase{"several bindings",
                  [](DiContainer& c) {
                      c.Bind<ILogService>().To<LogService>().AsSingle();
                      c.Bind<ILogService>().To<OtherLogService>().AsSingle();
                      c.Resolve<ILogService>();
                  },
                  {"2 bindings", "ILogService"}},
        ErrorCase{"an interface with nothing to build it",
                  [](DiContainer& c) {
                      // The interface is bound to itself and is abstract, so the binding exists
                      // but has no class to construct.
                      c.Bind<ILogService>().AsSingle();
                      c.Resolve<ILogService>();
                  },
                  {"nothing to build", "ILogService"}},
        ErrorCase{"a method that gives nothing",
                  [](DiContainer& c) {
                      // The method returns a typed null pointer. That is reported as an error and
                      // not passed on to the consumer.
                      c.Bind<ILogService>().FromMethod([](DiContainer&) { return std::shared_ptr<LogService>(); });
                      c.Resolve<ILogService>();
                  },
                  {"produced no object"}},
        ErrorCase{"a missing argument",
                  [](DiContainer& c) {
                      // The log service is available, which leaves the string as the one input
                      // that is missing.
                      c.Bind<ILogService>().To<OtherLogService>().AsSingle();
                      c.Instantiate<HttpClientService>();
                  },
                  {"HttpClientService", "takes an argument"}},
        ErrorCase{"an argument nobody takes",
                  [](DiContainer& c) {
                      // The constructor of Foo takes nothing, so the 7 is left over. It is
                      // rejected, and the message names its type, int.
                      c.Bind<Foo>().WithArguments(7).AsSingle();
                      c.Resolve<Foo>();
                  },
                  {"'int'", "Foo"}},
        ErrorCase{"an eager binding fails at start",
                  [](DiContainer& c) {
                      // The eager build moves the failure to Start, before anyone asks for a
                      // Consumer.
                      c.Bind<Consumer>().AsSingle().NonLazy();
                      c.Start();
                  },
                  {"ILogService"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DiContainer, AFailedBuildLeavesNothingHalfMadeBehind)
{
    auto container = DiContainer::Create();
    container->Bind<Consumer>().AsSingle();
    EXPECT_THROW(container->Resolve<Consumer>(), ResolveException);
    container->Bind<ILogService>().To<OtherLogService>().AsSingle(); // the missing piece arrives
    // The failed attempt must leave neither a cached empty result nor a mark that Consumer is
    // still being built; either would make this second request fail.
    EXPECT_NE(container->Resolve<Consumer>(), nullptr);
}

// Singles that reach each other through Init (allowed: each is held before its Init runs).
class InitCycleB;
class InitCycleA {
public:
    using InjectInit = Engine::Inject<InitCycleB>;
    void Init(std::shared_ptr<InitCycleB> other) { b = other; }
    std::shared_ptr<InitCycleB> b;
};
class InitCycleB {
public:
    using InjectInit = Engine::Inject<InitCycleA>;
    void Init(std::shared_ptr<InitCycleA> other) { a = std::move(other); }
    // Weak because InitCycleA already owns this object; two owning pointers would keep both alive
    // after the container is gone.
    std::weak_ptr<InitCycleA> a;
};

TEST(DiContainer, SinglesMayReachEachOtherThroughTheirInitMethods)
{
    auto container = DiContainer::Create();
    container->Bind<InitCycleA>().AsSingle();
    container->Bind<InitCycleB>().AsSingle();
    auto a = container->Resolve<InitCycleA>();
    // Resolving A constructs and holds it, and its Init then asks for B. The Init of B asks for A
    // and receives the held object, so the path from a to b and back ends at a.
    EXPECT_EQ(a->b->a.lock(), a);

    auto transient = DiContainer::Create(); // transients would make new ones forever: a cycle
    transient->Bind<InitCycleA>();
    transient->Bind<InitCycleB>();
    EXPECT_THROW(transient->Resolve<InitCycleA>(), ResolveException);
}

// --- Arguments, instantiation, hooks ---

class IHttpService {
public:
    virtual ~IHttpService() = default;
};
// Puts an interface in front of HttpClientService without new code: the constructor is inherited
// and the Inject list is named again for the container.
class BoundHttpClient : public IHttpService, public HttpClientService {
public:
    using HttpClientService::HttpClientService;
    using Inject = HttpClientService::Inject;
};

TEST(DiContainer, ArgumentsReachArgEntriesFromTheBindingOrTheCaller)
{
    auto container = DiContainer::Create();
    container->Bind<ILogService>().To<OtherLogService>().AsSingle();
    // The argument is a std::string, the type in the Arg entry. The log service is not passed and
    // still comes from the container.
    container->Bind<IHttpService>().To<BoundHttpClient>().WithArguments(std::string("https://game.example")).AsSingle();

    // The interface offers no access to uri or log, so the test casts down to the concrete class.
    auto client = std::dynamic_pointer_cast<BoundHttpClient>(container->Resolve<IHttpService>());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->uri, "https://game.example");
    EXPECT_EQ(client->log->Name(), "OtherLogService");

    // Here the caller supplies the argument, and the class is built without being bound, before or
    // after the call.
    auto unbound = container->Instantiate<HttpClientService>(std::string("https://auth.example"));
    EXPECT_EQ(unbound->uri, "https://auth.example");
    EXPECT_FALSE(container->HasBinding<HttpClientService>());
}

struct ManualInitScreenSignal {
    // A void pointer can carry a presenter of any class and can still be compared with the typed
    // pointer.
    std::shared_ptr<void> ScreenPresenter;
};

class LoadingScreenPresenter {
public:
    using InjectInit = Engine::Inject<SignalBus>;
    void Init(std::shared_ptr<SignalBus>) { injected = true; }
    bool injected = false;
};

TEST(DiContainer, OnInstantiatedRunsAfterInitWithTheContainerThatMadeTheObject)
{
    auto project = DiContainer::Create();
    SignalBusInstaller::Install(*project);
    project->DeclareSignal<ManualInitScreenSignal>();
    // Listens before the scene starts, because the signal is fired during Start and a later
    // recorder would miss it.
    Testing::SignalRecorder<ManualInitScreenSignal> announced(*project->Resolve<SignalBus>());

    auto scene = project->CreateSubContainer();
    std::shared_ptr<DiContainer> hookContainer;
    // The hook captures local variables by reference, which works because they are still in scope
    // when Start runs it.
    scene->Bind<LoadingScreenPresenter>().AsSingle().NonLazy().OnInstantiated(
        [&](DiContainer& creator, const std::shared_ptr<LoadingScreenPresenter>& presenter) {
            EXPECT_TRUE(presenter->injected);
            hookContainer = creator.shared_from_this();
            // The signal bus is bound in the project; the scene that made the object reaches it
            // through its parent.
            creator.Resolve<SignalBus>()->Fire(ManualInitScreenSignal{presenter});
        });
    scene->Start();

    // The hook receives the scene, which owns the binding, and not the project that provides the
    // bus.
    EXPECT_EQ(hookContainer, scene);
    ASSERT_EQ(announced.Count(), 1u);
    EXPECT_EQ(announced.Last().ScreenPresenter, scene->Resolve<LoadingScreenPresenter>());
    scene->Resolve<LoadingScreenPresenter>();
    EXPECT_EQ(announced.Count(), 1u); // once per object made
}

// --- Installers ---

class FirstSubInstaller : public Installer {
public:
    void InstallBindings() override
    {
        // Uses the container while bindings are still being added, so Trace must be bound before
        // this installer runs.
        Container.Resolve<Trace>()->Add("first");
        Container.Bind<ILogService>().To<LogService>().AsSingle();
    }
};

class SecondSubInstaller : public Installer {
public:
    void InstallBindings() override
    {
        Container.Resolve<Trace>()->Add("second");
        // Only adds the binding. GameState is built later, so its ILogService merely has to be
        // bound by the time it is requested.
        Container.Bind<GameState>().AsSingle();
    }
};

class ProjectInstaller : public Installer {
public:
    // Shows both ways to run another installer, through the container and through the static
    // Install. Each finishes before the next statement, so "root done" comes last.
    void InstallBindings() override
    {
        SignalBusInstaller::Install(Container);
        Container.Install<FirstSubInstaller>();
        Installer::Install<SecondSubInstaller>(Container);
        Container.Resolve<Trace>()->Add("root done");
    }
};

// An installer with fields of its own, made with its container.
class SceneInstallerWithFields : public Installer {
public:
    SceneInstallerWithFields(DiContainer& container, std::string label) : Installer(container), label(std::move(label))
    {
    }
    // Reads the field, since the constructor's parameter was moved into it.
    void InstallBindings() override { Container.Resolve<Trace>()->Add("scene " + label); }
    std::string label;
};

TEST(DiContainer, InstallersRunSubInstallersInOrder)
{
    auto project = DiContainer::Create();
    auto trace = BindTrace(*project);
    project->Install<ProjectInstaller>();
    auto scene = project->CreateSubContainer();
    // The container comes from the call itself; only the label is passed on to the constructor.
    scene->Install<SceneInstallerWithFields>(std::string("GameScene"));
    // May be made outside Install because it is given its container explicitly.
    SceneInstallerWithFields direct(*scene, "direct");
    direct.InstallBindings();

    EXPECT_THAT(trace->lines, ElementsAre("first", "second", "root done", "scene GameScene", "scene direct"));
    // GameState comes from the second installer and its log service from the first, so this also
    // shows that bindings of separate installers work together, here requested through a child.
    EXPECT_TRUE(scene->Resolve<GameState>()->initialised);
    EXPECT_EQ(scene->Resolve<SignalBus>(), project->Resolve<SignalBus>());   // one bus for the run
    // The default constructor has no container argument and relies on a running Install to provide
    // one, so on its own it throws.
    EXPECT_THROW({ FirstSubInstaller outside; }, InvalidOperationException); // made outside Install
}

} // namespace
