// The list-item presenters over a folder of templates of the test's own: the template key of a view class, the
// loading forms and the forms that take a view, and the pooled presenter's spawn and despawn.
#include "framework/screenflow/presenter/BaseUIItemPoolablePresenter.h"
#include "framework/screenflow/presenter/BaseUIItemPresenter.h"

#include "engine/core/Log.h"
#include "engine/di/MemoryPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <gtest/gtest.h>

using Kelvane::Scripts::MVP::BaseUIItemPoolablePresenter;
using Kelvane::Scripts::MVP::BaseUIItemPresenter;
using Kelvane::Scripts::MVP::IUIView;

namespace Somewhere::Deep {

// An item view in a namespace of its own: its template key is its short name.
class TileLevelView : public Engine::Component, public IUIView {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it has
    // to be asked for.
    TileLevelView() = default;
    // Only the Component part is copied; the IUIView base is default-constructed.
    TileLevelView(const TileLevelView& other) : Component(other) {}
};

// A second view class that serves as the wrong one: the catalog has no template for it, and a
// TilePresenter must refuse it.
class OtherView : public Engine::Component, public IUIView {
public:
    OtherView() = default;
    OtherView(const OtherView& other) : Component(other) {}
};

} // namespace Somewhere::Deep

namespace {

using Somewhere::Deep::OtherView;
using Somewhere::Deep::TileLevelView;

// The asset cache, counting the loads it is asked for.
class CountingAssets : public Kelvane::Scripts::Assets::GameAssets {
public:
    using GameAssets::LoadAssetAsync;
    // The using declaration above keeps the base class's other overloads visible, which this
    // override would hide.
    Engine::AnyAssetHandle LoadAssetAsync(const std::string& key, const Kelvane::Scripts::Assets::AssetRequest& request,
                                          bool isAutoUnload, const std::string& targetScene) override
    {
        // Counted before the call is passed on, so a load that fails is counted as well.
        ++loads;
        return GameAssets::LoadAssetAsync(key, request, isAutoUnload, targetScene);
    }
    int loads = 0;
};

// Keeps what it was last bound with, so that a test can see the parameter arrive.
class TilePresenter : public BaseUIItemPresenter<TileLevelView, std::vector<int>> {
public:
    using BaseUIItemPresenter::BaseUIItemPresenter;
    void BindData(const std::vector<int>& param) override { bound = param; }
    std::vector<int> bound;
};

// A presenter whose view class has no template in the catalog.
class OtherPresenter : public BaseUIItemPresenter<OtherView> {
public:
    using BaseUIItemPresenter::BaseUIItemPresenter;
};

class PooledTilePresenter : public BaseUIItemPoolablePresenter<TileLevelView, int> {
public:
    using BaseUIItemPoolablePresenter::BaseUIItemPoolablePresenter;
    void BindData(const int& param) override { bound = param; }
    int bound = 0;
};

class ItemPresenterTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // The names given here are the "type" strings of the templates below, so the classes are
        // registered before a template is instantiated.
        Engine::ComponentType<TileLevelView>("TileLevelView");
        Engine::ComponentType<OtherView>("OtherView");
        Write("views/tile.json", R"({"name": "Tiles", "components": [{"type": "TileLevelView"}]})");
        Write("views/bare.json", R"({"name": "Bare"})");
        // The catalog has no "OtherView" entry, and "BareView" leads to a template without
        // components. These are the two failure cases: a load that fails, and a load that succeeds
        // without bringing a view.
        Open(R"("TileLevelView": {"type": "template", "path": "views/tile.json"},
                "BareView": {"type": "template", "path": "views/bare.json"})");
        parent = &Engine::GameObject::Create("Content");
    }
    void TearDown() override
    {
        // The cache is let go while the folder that its catalog refers to is still set up.
        assets.reset();
        AssetFolderTest::TearDown();
    }

    // Returns nothing because ASSERT_TRUE can only leave a void function. A timeout therefore ends
    // this helper and marks the test failed, but the test itself carries on. The task is taken by
    // reference so that the caller can still look at its outcome.
    template <class T> void Await(Engine::Task<T>& task)
    {
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    }
    int ChildCount() const { return parent->transform().ChildCount(); }

    std::shared_ptr<CountingAssets> assets = std::make_shared<CountingAssets>();
    Engine::GameObject* parent = nullptr;
};

TEST_F(ItemPresenterTest, TheTemplateKeyIsTheViewClassNameWithoutItsNamespace)
{
    TilePresenter tiles(assets);
    EXPECT_EQ(tiles.TemplatePath(), "TileLevelView");
    EXPECT_EQ(tiles.View(), nullptr);
    tiles.SetActiveView(false); // nothing attached: nothing happens
}

TEST_F(ItemPresenterTest, ALoadingFormAttachesAnInstanceUnderItsParentOnce)
{
    auto tiles = std::make_shared<TilePresenter>(assets);
    auto first = tiles->SetView(&parent->transform());
    Await(first);
    ASSERT_TRUE(first.IsSucceeded());
    ASSERT_NE(tiles->View(), nullptr);
    EXPECT_EQ(tiles->View()->transform().Parent(), &parent->transform());
    EXPECT_EQ(assets->loads, 1);

    // Attached already: no second load, no second view.
    auto again = tiles->SetView(&parent->transform());
    Await(again);
    EXPECT_EQ(assets->loads, 1);
    EXPECT_EQ(ChildCount(), 1);

    tiles->SetActiveView(false);
    EXPECT_FALSE(tiles->View()->gameObject().ActiveSelf());
    tiles->BindData({1, 2, 3});
    EXPECT_EQ(tiles->bound, (std::vector<int>{1, 2, 3}));
}

TEST_F(ItemPresenterTest, AViewGivenByTheOwnerMakesALaterLoadingFormDoNothing)
{
    Engine::GameObject& made = Engine::GameObject::Create("Made");
    auto& view = made.AddComponent<TileLevelView>();
    auto tiles = std::make_shared<TilePresenter>(assets);
    tiles->SetView(&view);
    auto load = tiles->SetView(&parent->transform());
    Await(load);
    // The given view is checked before the asset cache is asked, so nothing is loaded and then
    // thrown away.
    EXPECT_EQ(assets->loads, 0);
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(tiles->View(), &view);

    // A destroyed view counts as none: the loading form makes a new one.
    Engine::DestroyImmediate(made);
    // DestroyImmediate takes effect within the call, so no frame is needed before the view reads
    // as null.
    EXPECT_EQ(tiles->View(), nullptr);
    auto reload = tiles->SetView(&parent->transform());
    Await(reload);
    EXPECT_EQ(ChildCount(), 1);
}

TEST_F(ItemPresenterTest, ThePositionFormPlacesTheViewAtThatWorldPositionWithoutAParent)
{
    auto tiles = std::make_shared<TilePresenter>(assets);
    auto load = tiles->SetView(Engine::Vector3{4, -2, 0});
    Await(load);
    ASSERT_NE(tiles->View(), nullptr);
    EXPECT_EQ(tiles->View()->transform().Parent(), nullptr);
    EXPECT_EQ(tiles->View()->transform().Position(), (Engine::Vector3{4, -2, 0}));
}

TEST_F(ItemPresenterTest, TheInterfaceFormChecksTheViewClass)
{
    // Both views sit on one object, so only the class of the pointer passed in can decide which is
    // accepted.
    Engine::GameObject& made = Engine::GameObject::Create("Made");
    auto& other = made.AddComponent<OtherView>();
    auto& tile = made.AddComponent<TileLevelView>();
    TilePresenter tiles(assets);
    // Through this reference the call reaches the interface's SetView, which takes any IUIView and
    // so has to check the class at run time.
    Kelvane::Scripts::MVP::IUIPresenter& presenter = tiles;
    presenter.SetView(static_cast<IUIView*>(&tile));
    EXPECT_EQ(tiles.View(), &tile);
    EXPECT_THROW(presenter.SetView(static_cast<IUIView*>(&other)), Engine::InvalidCastException);
    // A refused view leaves the earlier one attached.
    EXPECT_EQ(tiles.View(), &tile);
    // Null is accepted and detaches the view. This also clears the way for the template form
    // below, which does nothing while a view is attached.
    presenter.SetView(static_cast<IUIView*>(nullptr));
    EXPECT_EQ(tiles.View(), nullptr);

    // The template form instantiates a template at hand, and only while no view is attached.
    auto original = Engine::ObjectTemplate::Parse(R"({"name": "T", "components": [{"type": "TileLevelView"}]})", "t");
    tiles.SetView(*original, &parent->transform());
    // The second call finds the view from the first, so the parent keeps one child.
    tiles.SetView(*original, &parent->transform());
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_EQ(tiles.View()->transform().Parent(), &parent->transform());
}

TEST_F(ItemPresenterTest, AFailedLoadOrATemplateWithoutTheViewLeavesNoView)
{
    OtherPresenter missing(assets);
    Engine::LogCapture log;
    auto failed = missing.SetView(&parent->transform());
    Await(failed);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(missing.View(), nullptr);
    EXPECT_EQ(ChildCount(), 0);

    // Overrides the template key, which otherwise follows from the view class, to reach a template
    // that lacks that view.
    class BarePresenter : public BaseUIItemPresenter<TileLevelView> {
    public:
        using BaseUIItemPresenter::BaseUIItemPresenter;
        // Returns a reference to a member, so the text lives as long as the presenter.
        const std::string& TemplatePath() const override { return key; }
        std::string key = "BareView";
    };
    auto bare = std::make_shared<BarePresenter>(assets);
    auto load = bare->SetView(&parent->transform());
    Await(load);
    // A load that succeeded does not promise a view: the instance stays under the parent while
    // View is null, so an owner has to check View as well.
    EXPECT_TRUE(load.IsSucceeded());
    EXPECT_EQ(ChildCount(), 1) << "instantiated";
    EXPECT_EQ(bare->View(), nullptr) << "but it has no TileLevelView";
}

TEST_F(ItemPresenterTest, ALoadEndsWithItsPresenter)
{
    auto tiles = std::make_shared<TilePresenter>(assets);
    auto load = tiles->SetView(&parent->transform());
    // Drops the last owner while the load is under way; the pending task must not keep the
    // presenter alive or build a view for it.
    tiles.reset();
    // Waits for the asset cache and not for the task, then runs two more frames, so that a late
    // continuation would have had its chance to add a child.
    ASSERT_TRUE(RunUntilSettled(*assets));
    Step(2);
    EXPECT_EQ(ChildCount(), 0);
}

TEST_F(ItemPresenterTest, APooledPresenterShowsWhileSpawnedAndGoesBackOnDispose)
{
    auto pool = std::make_shared<Engine::MemoryPool<PooledTilePresenter>>(
        [this] { return std::make_shared<PooledTilePresenter>(assets); });
    std::shared_ptr<PooledTilePresenter> item = pool->Spawn();
    Engine::GameObject& made = Engine::GameObject::Create("Made");
    item->SetView(&made.AddComponent<TileLevelView>());
    item->BindData(7);
    EXPECT_EQ(item->bound, 7);

    item->Dispose();
    EXPECT_FALSE(made.ActiveSelf()) << "despawned: hidden";
    EXPECT_EQ(pool->NumActive(), 0u);
    item->Dispose(); // no pool to go back to: nothing
    // Returning the item twice would put it in the pool twice and give 2 here; two later spawns
    // could then share one presenter.
    EXPECT_EQ(pool->NumInactive(), 1u);

    // The pool holds exactly one idle item, so this spawn has to hand back the same presenter,
    // with its view still attached.
    EXPECT_EQ(pool->Spawn(), item);
    EXPECT_TRUE(made.ActiveSelf()) << "spawned again: shown";
    EXPECT_TRUE(item->IsSpawned());

    PooledTilePresenter loose(assets);
    loose.Dispose(); // never spawned
    EXPECT_FALSE(loose.IsSpawned());
}

} // namespace
