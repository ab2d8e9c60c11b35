/*
 * Exercises small helpers on live engine objects: transform paths, dictionary text, a map
 * serialized through two lists, component lookup, JSON output, button and layout helpers, text
 * bindings and presenters that load over a frame. The objects live in a scene manager shared by
 * the whole process, so the fixture resets it around every test. Presenter loading moves on when a
 * test steps the main frame loop by hand, which lets the last test look at the state both before
 * and after a load finishes.
 */
#include "framework/core/utils/DictionaryExtension.h"
#include "framework/core/utils/EngineExtension.h"
#include "framework/core/utils/ExtensionMethod.h"
#include "framework/core/utils/ObservableTextExtension.h"
#include "framework/core/utils/SerializableDictionaryMap.h"

#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/localdata/KelvaneLocalData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Extension;

namespace {

class HelpersTest : public ::testing::Test {
protected:
    // Clears the shared scene first, so objects left behind by earlier code cannot affect lookups
    // here.
    void SetUp() override { Engine::SceneManager::Reset(); }
    // Clears it again because the tests create objects without destroying them all themselves.
    void TearDown() override { Engine::SceneManager::Reset(); }
};

TEST_F(HelpersTest, PathsJoinTheNamesFromTheRoot)
{
    Engine::GameObject& a = Engine::GameObject::Create("A");
    Engine::GameObject& b = Engine::GameObject::Create("B", &a.transform());
    Engine::GameObject& c = Engine::GameObject::Create("C", &b.transform());
    // The walk goes from C up through B to A, yet the names come out root first, joined by slashes
    // with none at the front.
    EXPECT_EQ(ExtensionMethod::GetPath(c.transform()), "A/B/C");
    EXPECT_EQ(ExtensionMethod::Path(c), "A/B/C");
    EXPECT_EQ(ExtensionMethod::Path(b.transform()), "A/B");
    // A root has no parent, so its path is just its own name, without a separator.
    EXPECT_EQ(ExtensionMethod::Path(a), "A");
}

TEST_F(HelpersTest, DebugStringsOfDictionaries)
{
    EXPECT_EQ(DictionaryExtension::ToDebugString(std::map<int, std::string>{}), "{}");
    EXPECT_EQ(DictionaryExtension::ToDebugString(std::map<int, std::string>{{1, "a"}, {2, "b"}}), "{1=a,2=b}");
    // Absent values are empty; numbers and booleans in their usual text form.
    std::map<std::string, std::shared_ptr<int>> pointers{{"none", nullptr}, {"some", std::make_shared<int>(3)}};
    // A pointer prints the value it points to, not its address, and a null one leaves nothing
    // after the equals sign.
    EXPECT_EQ(DictionaryExtension::ToDebugString(pointers), "{none=,some=3}");
    // The key 2 is stored as the double 2.0 and prints without a fraction; booleans are
    // capitalised.
    EXPECT_EQ(DictionaryExtension::ToDebugString(std::map<double, bool>{{0.5, true}, {2, false}}),
              "{0.5=True,2=False}");
    EXPECT_EQ(DictionaryExtension::ToDebugString(std::map<int, std::optional<float>>{{1, std::nullopt}, {2, 1.25f}}),
              "{1=,2=1.25}");
}

TEST_F(HelpersTest, SerializableDictionaryMapRoundTripsThroughItsLists)
{
    SerializableDictionaryMap<std::string, int> map;
    map["b"] = 2;
    map["a"] = 1;
    map.OnBeforeSerialize();
    // The two lists are parallel: index i of one belongs to index i of the other. They follow the
    // map's sorted key order, so "a" comes first although "b" was inserted first.
    EXPECT_EQ(map.keyData, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.valueData, (std::vector<int>{1, 2}));

    // A repeated key keeps its last value; the longer list's surplus is ignored.
    map.keyData = {"x", "y", "x", "z"};
    // Pairing by index gives x=1, y=2, x=3. The fourth key, "z", has no value at index 3, so two
    // entries remain and "x" holds 3.
    map.valueData = {1, 2, 3};
    map.OnAfterDeserialize();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("x"), 3);
    EXPECT_EQ(map.at("y"), 2);
    EXPECT_FALSE(map.contains("z"));
    // Loading replaces the old content rather than merging into it, so the earlier "a" is gone.
    EXPECT_FALSE(map.contains("a"));
}

// Nothing but the helper under test attaches this component, so counting it on an object shows
// exactly how often the helper added one.
class Marker : public Engine::Component {};

TEST_F(HelpersTest, SmallEngineHelpers)
{
    constexpr Engine::Color red{1, 0, 0, 1};
    // Checked at compile time, so the helper has to stay usable in constant expressions; red,
    // green and blue keep their values.
    static_assert(EngineExtension::CloneAndSetAlpha(red, 0.25f) == Engine::Color{1, 0, 0, 0.25f});

    Engine::GameObject& object = Engine::GameObject::Create("Holder");
    Marker& added = EngineExtension::GetOrAddComponent<Marker>(object);
    // The second call goes through the transform and must find the existing component. Comparing
    // addresses, then counting one component, rules out a silent second copy.
    EXPECT_EQ(&EngineExtension::GetOrAddComponent<Marker>(object.transform()), &added);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);

    EXPECT_TRUE(ExtensionMethod::CheckObjectOnBound(object, Engine::Rect{0, 0, 2, 2}, Engine::Rect{1, 1, 2, 2}));
    // The first rectangle ends at x = 0 + 2 = 2, exactly where the second starts, so touching
    // edges count as a hit. A start of 2.5 in the next check leaves a gap and fails.
    EXPECT_TRUE(ExtensionMethod::CheckObjectOnBound(object, Engine::Rect{0, 0, 2, 2}, Engine::Rect{2, 0, 1, 1}));
    EXPECT_FALSE(ExtensionMethod::CheckObjectOnBound(object, Engine::Rect{0, 0, 2, 2}, Engine::Rect{2.5f, 0, 1, 1}));
    EXPECT_EQ(ExtensionMethod::AsEngineVector3({1, 2, 3}), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(ExtensionMethod::AsEngineVector2({4, 5}), (Engine::Vector2{4, 5}));
}

TEST_F(HelpersTest, ToJsonWritesTheFormOfTheStoredRecords)
{
    // Floats are written in their short form, not with the digits that widening 0.8f to double
    // would bring out.
    EXPECT_EQ(ExtensionMethod::ToJson(0.8f), "0.8");
    // A whole number keeps its ".0", so the text still reads as a float.
    EXPECT_EQ(ExtensionMethod::ToJson(std::vector<float>{0.25f, 0.1f, 1.0f}), "[0.25,0.1,1.0]");
    EXPECT_EQ(ExtensionMethod::ToJson(std::map<std::string, int>{{"LevelID", 3}}), R"({"LevelID":3})");
    // JSON object names must be strings, so the integer key 2 is written in quotes.
    EXPECT_EQ(ExtensionMethod::ToJson(std::map<int, float>{{2, 0.3f}}), R"({"2":0.3})");

    Kelvane::Scripts::LocalData::KelvaneLocalData record;
    record.IndexSettingRecord.MusicValue.SetValue(0.8f);
    record.ServerToken.ExpirationTime = 42;
    const std::string text = ExtensionMethod::ToJson(record);
    // The general helper must give the same text as the record's own writer, or records written
    // one way would differ from those written the other.
    EXPECT_EQ(text, Kelvane::Scripts::LocalData::LocalDataJson::Write(record));
    // Searching for fragments keeps these checks independent of the record's other fields and
    // their order.
    EXPECT_NE(text.find(R"("MusicValue":{"Value":0.8,"HasValue":true})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ExpirationTime":42)"), std::string::npos) << text;
}

TEST_F(HelpersTest, UserInterfaceHelpers)
{
    Engine::GameObject& canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& view = Engine::GameObject::Create<Engine::RectTransform>("View", &canvas.transform());
    Engine::GameObject& shown = Engine::GameObject::Create<Engine::RectTransform>("Shown", &view.transform());
    Engine::GameObject& hidden = Engine::GameObject::Create<Engine::RectTransform>("Hidden", &view.transform());
    auto& shownButton = shown.AddComponent<Engine::Button>();
    auto& hiddenButton = hidden.AddComponent<Engine::Button>();
    // Deactivated before the clearing call; it can still be given a listener, which has to
    // survive.
    hidden.SetActive(false);
    shownButton.OnClick().AddListener([] {});
    // Two listeners on one button show that clearing removes all of them, not just one.
    shownButton.OnClick().AddListener([] {});
    hiddenButton.OnClick().AddListener([] {});
    // Starts from the view and reaches the buttons on its child objects.
    ExtensionMethod::OnRemoveButtonListener(*Engine::RectTransform::Of(view));
    EXPECT_EQ(shownButton.OnClick().ListenerCount(), 0);
    EXPECT_EQ(hiddenButton.OnClick().ListenerCount(), 1) << "only active buttons are cleared";

    auto* parent = Engine::RectTransform::Of(view);
    auto* child = Engine::RectTransform::Of(shown);
    parent->SetSizeDelta({640, 200});
    child->SetSizeDelta({100, 50});
    // The child goes from 100 by 50 to 640 by 50: the width comes from the parent and the height
    // stays.
    ExtensionMethod::FillChildWidthWithParentWidth(view, *child, *parent);
    EXPECT_FLOAT_EQ(child->Size().x, 640);
    EXPECT_FLOAT_EQ(child->Size().y, 50);

    Engine::Text& label =
        Engine::GameObject::Create<Engine::RectTransform>("Label", &canvas.transform()).AddComponent<Engine::Text>();
    Engine::ReactiveProperty<int> coins(3);
    Engine::Disposable binding = ObservableTextExtension::SubscribeToText(coins, label);
    // The label shows 3 before any change, so subscribing to a property writes its current value
    // at once.
    EXPECT_EQ(label.GetText(), "3");
    coins.SetValue(40);
    EXPECT_EQ(label.GetText(), "40");
    Engine::Subject<std::string> names;
    // Both sources now write to the same label, and whichever emitted last wins. A subject has no
    // current value to replay, so the text changes at OnNext.
    Engine::Disposable nameBinding = ObservableTextExtension::SubscribeToText(names, label);
    names.OnNext("Lantern");
    EXPECT_EQ(label.GetText(), "Lantern");
    // From here on the label reference must not be used. What is left of the test passes if the
    // later value changes simply do not touch the destroyed object.
    Engine::DestroyImmediate(label.gameObject());
    coins.SetValue(41); // the destroyed text is left alone
    // Disposing after the target is gone must also work, and the property can still change
    // afterwards.
    binding.Dispose();
    coins.SetValue(42);
}

// A list-item presenter whose view takes a frame to load.
struct ItemPresenter {
    // Stays empty until the load finishes, so it shows whether SetView ran to its end.
    std::string parent;
    std::string bound;
    // The name is taken by value because the coroutine is suspended for a frame, and a reference
    // to a caller's temporary could dangle by then.
    Engine::Task<void> SetView(std::string parentName)
    {
        co_await Engine::NextFrame();
        parent = parentName;
    }
    void BindData(std::string model) { bound = model; }
};

TEST_F(HelpersTest, ItemPresentersAreCreatedViewedAndBound)
{
    auto container = Engine::DiContainer::Create();
    auto task = ExtensionMethod::InstantiateUIPresenter<ItemPresenter>(container, std::string("Content"),
                                                                       std::string("tile 3"));
    // SetView is waiting for the next frame, so the creation task cannot be complete yet. One step
    // finishes both the view and the binding.
    EXPECT_FALSE(task.IsCompleted());
    Engine::FrameLoop::Main().Step(1.0 / 60);
    ASSERT_TRUE(task.IsSucceeded());
    std::shared_ptr<ItemPresenter> made = task.GetResult();
    EXPECT_EQ(made->parent, "Content");
    EXPECT_EQ(made->bound, "tile 3");

    // The by-reference form makes the presenter only once and binds every time.
    std::shared_ptr<ItemPresenter> held;
    ExtensionMethod::InstantiateUIPresenter(*container, held, std::string("View"), std::string("first"));
    ASSERT_TRUE(held);
    // The raw address is kept so that the second call can be shown to reuse the presenter.
    ItemPresenter* original = held.get();
    ExtensionMethod::InstantiateUIPresenter(*container, held, std::string("Other"), std::string("second"));
    EXPECT_EQ(held.get(), original);
    // No frame has been stepped since the call, so this form binds without waiting for the view to
    // load.
    EXPECT_EQ(held->bound, "second");

    // Add appends once the view is set, unless the list's owner has gone by then.
    std::vector<std::shared_ptr<ItemPresenter>> list;
    Engine::Lifetime owner;
    ExtensionMethod::Add(list, std::make_shared<ItemPresenter>(), std::string("Row"), std::string("a"), owner.Token());
    // Held by pointer so that the test can end this owner at a chosen moment, between the Add call
    // and the frame that completes it.
    auto ended = std::make_unique<Engine::Lifetime>();
    ExtensionMethod::Add(list, std::make_shared<ItemPresenter>(), std::string("Row"), std::string("b"), ended->Token());
    ended.reset();
    // Neither item is in the list yet, since both views still wait for a frame.
    EXPECT_TRUE(list.empty());
    Engine::FrameLoop::Main().Step(1.0 / 60);
    // Both loads had started, but just the item whose owner is still alive gets appended.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->bound, "a");
    container->Dispose();
}

} // namespace
