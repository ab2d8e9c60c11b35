/*
 * Checks type information that classes register by hand: families of implementations that a
 * container can bind in bulk, attributes found through the base chain, and matching a class
 * against an open class template. Registrations are shared by the whole process, so each test
 * repeats the ones it needs and can run on its own. The container tests follow one order: bind,
 * start or resolve, compare instances, then dispose. The sample classes come first, and the tests
 * below build on their inheritance chains.
 */
#include "framework/core/utils/ClassInfo.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/core/utils/ReflectionUtils.h"
#include "framework/core/utils/TypeExtension.h"
#include "framework/core/utils/TypeFamily.h"

#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Extension;

namespace ReflectionTesting {

// --- A family of tables, one of them with a dependency.
struct Catalog {
    // Read back through ShopTable's description, which shows that the dependency really was
    // injected.
    std::string name = "catalog";
};
class ITable {
public:
    virtual ~ITable() = default;
    virtual std::string Describe() const = 0;
};
// Both table constructors raise this counter, so it tells when and how often the container creates
// them. It outlives a single test and is set to zero before use.
inline int tablesMade = 0;
class LevelTable : public ITable {
public:
    LevelTable() { ++tablesMade; }
    std::string Describe() const override { return "levels"; }
};
class ShopTable : public ITable {
public:
    using Inject = Engine::Inject<Catalog>;
    // Catalog, the type named in the Inject alias above, is this constructor's one dependency; the
    // container supplies it as a shared pointer.
    explicit ShopTable(std::shared_ptr<Catalog> catalog) : catalog(std::move(catalog)) { ++tablesMade; }
    std::string Describe() const override { return "shop of " + catalog->name; }
    std::shared_ptr<Catalog> catalog;
};

// --- A family of pooled handlers.
class BaseHandler {
public:
    virtual ~BaseHandler() = default;
};
class LoginHandler : public BaseHandler {};

// --- Presenters with attributes and class templates.
struct ScreenInfo {
    std::string viewKey;
};
struct PopupInfo {
    // The default is true, so reading false later proves that the declared value was returned and
    // not a fresh default.
    bool isEnableBlur = true;
};
class Presenter {
public:
    // A virtual destructor makes the hierarchy polymorphic, which the language requires before a
    // base reference can reveal its run-time class.
    virtual ~Presenter() = default;
};
template <class TView> class ScreenPresenter : public Presenter {
};
// Hands just the view type upward, so PopupPresenter<WinView, WinModel> derives from
// ScreenPresenter<WinView>.
template <class TView, class TModel> class PopupPresenter : public ScreenPresenter<TView> {
};
struct WinView {};
struct WinModel {};
struct HomeView {};
class WinPopup : public PopupPresenter<WinView, WinModel> {};
// The longest chain in the samples: GoldWinPopup, WinPopup, PopupPresenter<WinView, WinModel>,
// ScreenPresenter<WinView>, Presenter.
class GoldWinPopup : public WinPopup {};
class HomeScreen : public ScreenPresenter<HomeView> {};

struct ShownSignal {
    // The field shares its name with the class template above; inside this struct the name means
    // the field.
    std::shared_ptr<Presenter> ScreenPresenter;
};

} // namespace ReflectionTesting

namespace {

using namespace ReflectionTesting;

TEST(ReflectionTest, FamilyMembersAreListedAndBoundEagerlyOncePerBinding)
{
    TypeFamily<ITable>::Register<LevelTable>();
    TypeFamily<ITable>::Register<ShopTable>();
    TypeFamily<ITable>::Register<LevelTable>(); // again: harmless

    std::vector<std::string> names;
    for (const ClassInfo* type : ReflectionUtils::GetAllDerivedTypes<ITable>()) {
        names.push_back(type->Name());
        EXPECT_FALSE(type->IsAbstract());
    }
    // Names come without their namespace, the repeated registration adds no second entry, and the
    // abstract ITable is not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"LevelTable", "ShopTable"}));
    EXPECT_EQ(ReflectionUtils::GetAllDriveType<ITable>().size(), 2u);
    auto all = ReflectionUtils::GetTypesSafely();
    // Comparing addresses works because a class has a single ClassInfo object.
    EXPECT_NE(std::find(all.begin(), all.end(), &ClassInfo::Of<ShopTable>()), all.end());

    auto container = Engine::DiContainer::Create();
    // ShopTable needs a Catalog when it is built, so this binding has to exist by the time the
    // container starts.
    container->Bind<Catalog>().AsSingle();
    tablesMade = 0;
    InjectionUtils::BindAllTypeDriveFrom<ITable>(*container);
    // Binding alone constructs nothing; creation waits for Start.
    EXPECT_EQ(tablesMade, 0);
    container->Start();
    EXPECT_EQ(tablesMade, 2) << "every table is made when the container starts";
    EXPECT_EQ(container->Resolve<ShopTable>(), container->Resolve<ShopTable>());
    EXPECT_EQ(container->Resolve<ShopTable>()->Describe(), "shop of catalog");
    // The resolves above returned the instances made at start, so the count has not moved.
    EXPECT_EQ(tablesMade, 2);

    // A member can also be made on its own through a container.
    auto made = TypeFamily<ITable>::Find(typeid(ShopTable))->Instantiate(*container);
    // The new object is returned as its family base, and its Catalog still came from the
    // container.
    EXPECT_EQ(made->Describe(), "shop of catalog");
    container->Dispose();
}

TEST(ReflectionTest, PooledFactoriesReuseTheirInstances)
{
    TypeFamily<BaseHandler>::Register<LoginHandler>();
    auto container = Engine::DiContainer::Create();
    InjectionUtils::BindIFactoryForAllDriveTypeFromPool<BaseHandler>(*container);

    auto factory = container->Resolve<Engine::PlaceholderFactory<LoginHandler>>();
    ASSERT_TRUE(factory->Pool());
    std::shared_ptr<LoginHandler> first = factory->Create();
    // Counts instances handed out and not yet returned.
    EXPECT_EQ(factory->Pool()->NumActive(), 1u);
    // Pool() returns a less specific type, and returning an instance needs the typed pool. The
    // cast is unchecked; it holds because this factory creates LoginHandler.
    auto pool = std::static_pointer_cast<Engine::MemoryPool<LoginHandler>>(factory->Pool());
    pool->Despawn(first);
    // The test still holds the first instance, so an equal address means real reuse and not memory
    // that happened to be allocated again.
    EXPECT_EQ(factory->Create(), first);
    container->Dispose();
}

TEST(ReflectionTest, AScreenPlacedInTheSceneIsAnnouncedOnceWhenItsContainerStarts)
{
    auto project = Engine::DiContainer::Create();
    Engine::SignalBusInstaller::Install(*project);
    project->DeclareSignal<ShownSignal>();
    // The signal is declared in the parent while the screen is bound in the child, so the
    // announcement has to reach the parent's bus.
    auto scene = project->CreateSubContainer();
    InjectionUtils::InitScreenManually<HomeScreen, ShownSignal>(*scene);

    std::vector<std::shared_ptr<Presenter>> announced;
    // Subscribing must come before Start, because the announcement is sent during the start and
    // would be missed later.
    auto subscription = project->Resolve<Engine::SignalBus>()->SubscribeScoped<ShownSignal>(
        [&](const ShownSignal& signal) { announced.push_back(signal.ScreenPresenter); });
    EXPECT_TRUE(announced.empty());
    scene->Start();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], scene->Resolve<HomeScreen>());
    // Resolving the screen again must not send a second announcement.
    scene->Resolve<HomeScreen>();
    EXPECT_EQ(announced.size(), 1u);
    // The child container goes first, while the parent it depends on still exists.
    scene->Dispose();
    project->Dispose();
}

TEST(ReflectionTest, AttributesComeFromTheRunTimeClassOrItsNearestDeclaringBase)
{
    ClassInfo::Declare<ScreenPresenter<HomeView>, Presenter>();
    ClassInfo::Declare<HomeScreen, ScreenPresenter<HomeView>>().Attribute(ScreenInfo{"HomeScreenView"});
    // Declared before its own base on the next line, so the order of declarations along a chain
    // does not matter.
    ClassInfo::Declare<PopupPresenter<WinView, WinModel>, ScreenPresenter<WinView>>();
    ClassInfo::Declare<ScreenPresenter<WinView>, Presenter>();
    ClassInfo::Declare<WinPopup, PopupPresenter<WinView, WinModel>>()
        .Attribute(ScreenInfo{"WinPopupView"})
        .Attribute(PopupInfo{false});
    ClassInfo::Declare<GoldWinPopup, WinPopup>().Attribute(ScreenInfo{"GoldWinPopupView"});

    GoldWinPopup gold;
    // Seen as a plain Presenter, the object must still be looked up by its run-time class.
    const Presenter& asBase = gold;
    ASSERT_NE(TypeExtension::GetCustomAttribute<ScreenInfo>(asBase), nullptr);
    // Both GoldWinPopup and WinPopup carry this attribute, and the one nearest to the run-time
    // class wins.
    EXPECT_EQ(TypeExtension::GetCustomAttribute<ScreenInfo>(asBase)->viewKey, "GoldWinPopupView");
    ASSERT_NE(TypeExtension::GetCustomAttribute<PopupInfo>(asBase), nullptr); // inherited from WinPopup
    EXPECT_FALSE(TypeExtension::GetCustomAttribute<PopupInfo>(asBase)->isEnableBlur);

    HomeScreen home;
    EXPECT_EQ(TypeExtension::GetCustomAttribute<ScreenInfo>(static_cast<const Presenter&>(home))->viewKey,
              "HomeScreenView");
    // No class on the chain of HomeScreen declares a PopupInfo, so the result is null.
    EXPECT_EQ(TypeExtension::GetCustomAttribute<PopupInfo>(home), nullptr);
    Presenter bare;
    // Lookup climbs towards the root and never down, so attributes of derived screens do not show
    // up on their base.
    EXPECT_EQ(TypeExtension::GetCustomAttribute<ScreenInfo>(bare), nullptr);
}

TEST(ReflectionTest, SubclassOfAnOpenClassTemplateAtAnyDepth)
{
    ClassInfo::Declare<ScreenPresenter<WinView>, Presenter>();
    ClassInfo::Declare<PopupPresenter<WinView, WinModel>, ScreenPresenter<WinView>>();
    ClassInfo::Declare<WinPopup, PopupPresenter<WinView, WinModel>>();
    ClassInfo::Declare<GoldWinPopup, WinPopup>();
    ClassInfo::Declare<ScreenPresenter<HomeView>, Presenter>();
    ClassInfo::Declare<HomeScreen, ScreenPresenter<HomeView>>();

    // Names the template itself, without arguments, so any instantiation can be matched against
    // it.
    const ClassInfo& popup = ClassInfo::OfGeneric<PopupPresenter>();
    const ClassInfo& screen = ClassInfo::OfGeneric<ScreenPresenter>();
    EXPECT_TRUE(popup.IsGenericTypeDefinition());
    EXPECT_EQ(popup.Name(), "PopupPresenter");
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Of<GoldWinPopup>(), popup));
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Of<GoldWinPopup>(), screen));
    // An instantiation counts as a subclass of its own template, even with no class in between.
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Of<PopupPresenter<WinView, WinModel>>(), popup));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Of<HomeScreen>(), popup));
    // A plain class compares as itself; the root object class is never a match.
    EXPECT_TRUE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Of<GoldWinPopup>(), ClassInfo::Of<WinPopup>()));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Object(), popup));
    EXPECT_FALSE(TypeExtension::IsSubclassOfRawGeneric(ClassInfo::Object(), ClassInfo::Object()));

    // These forms are settled by the compiler, so they cannot depend on the declarations made
    // above at run time.
    static_assert(TypeExtension::IsSubclassOfRawGeneric<PopupPresenter, GoldWinPopup>());
    static_assert(TypeExtension::IsSubclassOfRawGeneric<ScreenPresenter, WinPopup>());
    static_assert(!TypeExtension::IsSubclassOfRawGeneric<PopupPresenter, HomeScreen>());
    static_assert(!TypeExtension::IsSubclassOfRawGeneric<PopupPresenter, Presenter>());
}

TEST(ReflectionTest, EveryChainEndsAtTheRootObjectClass)
{
    struct Local {
        virtual ~Local() = default;
    };
    struct Derived : Local {};
    ClassInfo::Declare<Derived, Local>();
    EXPECT_EQ(ClassInfo::Of<Derived>().BaseType(), &ClassInfo::Of<Local>());
    // Local was never declared with a base, so it falls back to the root object class.
    EXPECT_EQ(ClassInfo::Of<Local>().BaseType(), &ClassInfo::Object());
    // The null base of the root is what ends a walk up the chain.
    EXPECT_EQ(ClassInfo::Object().BaseType(), nullptr);
}

} // namespace
