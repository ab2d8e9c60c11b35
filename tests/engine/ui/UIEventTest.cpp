// The event system: what the pointer hits, clicks, drags, hover, the switch, and the widgets
// that react to it.
#include "UITestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Engine::UITest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One list shared by the recorders, so a test can check the order of events across objects, not
// just within one. It is a static that outlives a test, which is why EventTest::SetUp has to clear
// it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> lines;
    return lines;
}

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }

private:
    // The object's name goes in front, so a press on the box "Panel" reads "Panel.down".
    void Log(const char* what) { Events().push_back(Name() + "." + what); }
};

// Records only entering and leaving.
class HoverRecorder : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Events().push_back(Name() + ".enter"); }
    void OnPointerExit(PointerEventData&) override { Events().push_back(Name() + ".exit"); }
};

// Records the drag events, optionally as well as the pointer ones.
class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Events().push_back(Name() + ".beginDrag"); }
    // Counted instead of listed, so the number of moves in a swipe does not change the expected
    // event list.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { Events().push_back(Name() + ".endDrag"); }
    int drags = 0;
};

class EventTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Cleared after the base set-up, so anything recorded while the screen is being built is
        // dropped too.
        Events().clear();
    }
    // Keeps the order of the hits, top-most first, so ElementsAre can check the stacking as well
    // as the names.
    static std::vector<std::string> Names(const std::vector<RaycastResult>& hits)
    {
        std::vector<std::string> names;
        for (const auto& h : hits) {
            names.push_back(h.gameObject->Name());
        }
        return names;
    }
    // Needs the system switched on: Current() is null while it is off. A test that switches it off
    // takes its reference first or finds the object another way.
    EventSystem& System() { return *EventSystem::Current(); }
};

// The screen point at the centre of an element placed at `position` under the show root.
Vector2 At(Vector2 position)
{
    // The centre of the screen is (540, 960). Element positions grow upwards and screen points
    // grow downwards, hence the minus: At({0, 400}) is (540, 560).
    return {540 + position.x, 960 - position.y};
}

// FrontChild is a child of Back despite its name. Front is a later sibling of Back, so it lies
// above Back and Back's whole subtree, and a child lies above its parent: Front, FrontChild, Back.
TEST_F(EventTest, RaycastsMeetTheTopMostGraphicFirst)
{
    UIImage& back = Box("Back", Show(), {400, 400});
    Box("Front", Show(), {200, 200}, {50, 0});
    Box("FrontChild", *back.GetRectTransform(), {100, 100});
    UIImage& ghost = Box("Ghost", Show(), {600, 600});
    ghost.SetRaycastTarget(false);
    // No frame runs in this test, so the layout is brought up to date by hand before the raycasts.
    UISystem::RefreshLayout();

    EXPECT_THAT(Names(EventSystem::RaycastAll(At({0, 0}))), ElementsAre("Front", "FrontChild", "Back"));
    // Front covers x from -50 to 150 and Back from -200 to 200, so -150 meets Back alone. At -250
    // there is just Ghost, which reaches to -300 but is no raycast target.
    EXPECT_THAT(Names(EventSystem::RaycastAll(At({-150, 0}))), ElementsAre("Back"));
    EXPECT_THAT(Names(EventSystem::RaycastAll(At({-250, 0}))), IsEmpty());

    // A canvas of a higher sorting order is above, whatever the order the canvases were made.
    RootCanvas& popup = RootCanvas::Create("Popups", 5);
    // The three boxes overlap at x = -150. The show root's canvas sorts between 5 and -1, so Back
    // comes out between Popup and Under.
    Box("Popup", *popup.ShowRoot(), {50, 50}, {-150, 0});
    RootCanvas& under = RootCanvas::Create("Under", -1);
    Box("Under", *under.ShowRoot(), {50, 50}, {-150, 0});
    UISystem::RefreshLayout();
    EXPECT_THAT(Names(EventSystem::RaycastAll(At({-150, 0}))), ElementsAre("Popup", "Back", "Under"));
}

TEST_F(EventTest, CanvasGroupThatDoesNotBlockRaycastsLetsThePointerThrough)
{
    Box("Back", Show(), {400, 400}).gameObject().AddComponent<Recorder>();
    GameObject& popup = Element("Popup", Show(), {300, 300});
    Box("Panel", *RectTransform::Of(popup), {300, 300}).gameObject().AddComponent<Recorder>();
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();

    Tap(At({0, 0}));
    EXPECT_THAT(Events(), ElementsAre("Panel.enter", "Panel.down", "Panel.up", "Panel.click"));

    Events().clear();
    group.SetBlocksRaycasts(false);
    Tap(At({10, 0}));
    // The pointer still counted as being over Panel after the first tap, so Panel gets its exit
    // before Back is entered. The group sits on the parent and takes Panel out of the raycast with
    // it.
    EXPECT_THAT(Events(), ElementsAre("Panel.exit", "Back.enter", "Back.down", "Back.up", "Back.click"));
    EXPECT_TRUE(System().IsPointerOverGameObject());

    // A transparent group still blocks when it says so.
    group.SetBlocksRaycasts(true);
    // Alpha and blocking are separate: a faded-out popup keeps taking the pointer until
    // SetBlocksRaycasts(false).
    group.SetAlpha(0);
    UISystem::RefreshLayout();
    EXPECT_THAT(Names(EventSystem::RaycastAll(At({0, 0}))), ElementsAre("Panel", "Back"));
}

TEST_F(EventTest, PressShortMoveAndReleaseIsAClickOnlyOverTheSameElement)
{
    Button& button = Box("Button", Show(), {300, 150}).gameObject().AddComponent<Button>();
    Box("Other", Show(), {200, 200}, {0, 400}).gameObject().AddComponent<Recorder>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    Down(At({0, 0}));
    // The move is about 7 pixels long (6 across, 4 down), short of the 10 that start a drag, and
    // stays on the button.
    Move(At({6, -4}));
    Up(At({6, -4}));
    EXPECT_EQ(clicks, 1);

    // Released over something else: no click, neither there nor here.
    Down(At({0, 0}));
    Move(At({0, 400}));
    Up(At({0, 400}));
    EXPECT_EQ(clicks, 1);
    // Other is entered but was never pressed, so it gets neither up nor click. The button has no
    // Recorder and leaves nothing in the list.
    EXPECT_THAT(Events(), ElementsAre("Other.enter"));

    // Pressed and released within one frame.
    Input::QueueFingerDown(0, At({0, 0}));
    Input::QueueFingerUp(0, At({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 2);
}

// A button can be disabled by its own flag or by a canvas group above it. Both ways lead to the
// Disabled state, and in both the button keeps the tap from reaching Back.
TEST_F(EventTest, ANotInteractableButtonTakesTheTapWithoutClicking)
{
    Box("Back", Show(), {500, 500}).gameObject().AddComponent<Recorder>();
    GameObject& panel = Element("Panel", Show(), {400, 400});
    Button& button = Box("Button", *RectTransform::Of(panel), {300, 150}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    button.SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);

    // The button's own flag goes back on first, so that the group alone is what disables it in the
    // second half.
    button.SetInteractable(true);
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);
    EXPECT_THAT(Events(), IsEmpty()); // the button is on top even when it does not react

    group.SetInteractable(true);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ButtonShowsPressedTintAndScaleWhilePressed)
{
    UIImage& image = Box("Button", Show(), {300, 150});
    Button& button = image.gameObject().AddComponent<Button>();
    button.SetPressScale(0.9f);

    Down(At({0, 0}));
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(image.TintColor(), button.Colors().pressedColor);
    EXPECT_FLOAT_EQ(image.transform().LocalScale().x, 0.9f);
    Up(At({0, 0}));
    // Highlighted and not normal, because the pointer is still over the button after the release.
    EXPECT_EQ(button.CurrentState(), Selectable::State::Highlighted);
    EXPECT_FLOAT_EQ(image.transform().LocalScale().x, 1.0f);
    // A tap far outside the button, which reaches only 75 up from the centre, takes the hover away
    // and brings the normal tint back.
    Tap(At({0, 500}));
    EXPECT_EQ(image.TintColor(), button.Colors().normalColor);
}

// Covers the switch in two states: off before the pointer comes down, and turned off while it is
// held.
TEST_F(EventTest, SwitchedOffEventSystemDeliversNothing)
{
    Box("Target", Show(), {300, 300}).gameObject().AddComponent<Recorder>();
    Button& button = Box("Button", Show(), {100, 100}, {0, 400}).gameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // Taken while the system is on, because Current() gives null after SetEnabled(false) and the
    // test has to switch it on again.
    EventSystem& system = System();

    system.SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Tap(At({0, 0}));
    Swipe(At({0, 400}), At({0, 300}));
    Tap(At({0, 400}));
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_EQ(clicks, 0);

    system.SetEnabled(true);
    Tap(At({0, 0}));
    // The enter shows that the taps made while the system was off did not move the hover either.
    EXPECT_THAT(Events(), ElementsAre("Target.enter", "Target.down", "Target.up", "Target.click"));

    // Switched off in the middle of a press: the press ends there, and the release is no click.
    Events().clear();
    Down(At({0, 0}));
    // Off and on again with no frame in between. The press must not survive that: the list holds a
    // single up and no click, although the finger is lifted afterwards. There is no new enter, as
    // the pointer was over Target since the last tap.
    system.SetEnabled(false);
    system.SetEnabled(true);
    Up(At({0, 0}));
    EXPECT_THAT(Events(), ElementsAre("Target.down", "Target.up"));
}

// Outer reaches from -200 to 200 and its child Inner from -50 to 50. Moving from 150 to 0 enters
// Inner without leaving Outer, since a parent stays hovered while the pointer is over its child.
// Going back exits Inner alone, and 600 is outside both.
TEST_F(EventTest, HoverSendsEnterAndExitToEveryObjectEnteredOrLeft)
{
    UIImage& outer = Box("Outer", Show(), {400, 400});
    outer.gameObject().AddComponent<HoverRecorder>();
    Box("Inner", *outer.GetRectTransform(), {100, 100}).gameObject().AddComponent<HoverRecorder>();

    Down(At({150, 0}));
    Move(At({0, 0}));
    Move(At({150, 0}));
    Move(At({600, 0}));
    Up(At({600, 0}));
    EXPECT_THAT(Events(), ElementsAre("Outer.enter", "Inner.enter", "Inner.exit", "Outer.exit"));
    EXPECT_FALSE(System().IsPointerOverGameObject());
}

TEST_F(EventTest, IsPointerOverGameObjectSeesOnlyGraphicsThatTakeThePointer)
{
    UIImage& label = Box("Label", Show(), {200, 200});
    label.SetRaycastTarget(false);
    Tap(At({0, 0}));
    EXPECT_FALSE(System().IsPointerOverGameObject());
    label.SetRaycastTarget(true);
    // No frame runs between the change and the question, so the answer comes from the state at the
    // moment of the call and not from the last event.
    EXPECT_TRUE(System().IsPointerOverGameObject());
    label.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_FALSE(System().IsPointerOverGameObject());
    // The test does not depend on the system being switched on (gameplay asks during transitions).
    label.GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    System().SetEnabled(false);
    // System() cannot be used here, as Current() is null once the system is off, so the object is
    // looked up by type.
    auto* any = GameObject::FindObjectOfType<EventSystem>(true);
    EXPECT_TRUE(any->IsPointerOverGameObject());
}

// A 400 x 400 scroll view (centred on the screen) over a column of ten 100-high buttons.
class ScrollTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        UIImage& view = Box("View", Show(), {400, 400});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        view.gameObject().AddComponent<RectMask2D>();
        GameObject& c = Element("Content", *view.GetRectTransform(), {0, 1000});
        content = RectTransform::Of(c);
        // Anchored along the view's top edge with the pivot at the top, the content shows its
        // start at y = 0 and scrolls down the list as y grows. The end is at 1000 - 400 = 600. The
        // width of 0 is added to the stretched anchors, so the content is as wide as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        auto& column = c.AddComponent<VerticalLayoutGroup>();
        column.SetChildControlWidth(true);
        column.SetChildForceExpandWidth(true);
        for (int i = 0; i < 10; ++i) {
            Button& b = Box("Item" + std::to_string(i), *content, {100, 100}).gameObject().AddComponent<Button>();
            // The index is captured by value, so each button adds its own number to the list.
            b.OnClick().AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Lets the column place the items before a test taps at fixed points.
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, DragThatStartsOnAButtonScrollsTheListAndGivesNoClick)
{
    // The view's top is 200 above the centre, so item 0 covers 200 down to 100 and 150 is its
    // middle.
    Tap(At({0, 150}));
    EXPECT_THAT(clicked, ElementsAre(0));

    // Up by 150 on the screen: the content follows the finger.
    Down(At({0, 150}));
    // This first move of 30 passes the drag threshold, so the drag begins at 180. The content then
    // follows from there: 300 - 180 = 120.
    Move(At({0, 180}));
    Move(At({0, 250}));
    Move(At({0, 300}));
    EXPECT_TRUE(scroll->IsDragging());
    // It follows from where the drag began, 30 pixels after the press.
    EXPECT_NEAR(content->AnchoredPosition().y, 120, 0.01f);
    // Switched off before the release, or the content could glide on and the position checked
    // below would not stay at 120.
    scroll->SetInertia(false);
    Up(At({0, 300}));
    EXPECT_THAT(clicked, ElementsAre(0));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 120, 0.01f);

    // The item under the same screen point is now a later one.
    Tap(At({0, 150}));
    // The point is 50 below the view's top, and with 120 scrolled away it lies 170 down the
    // content, which is item 1 (100 to 200).
    EXPECT_THAT(clicked, ElementsAre(0, 1));
}

TEST_F(ScrollTest, ReleasedContentGlidesOnAndSlowsDown)
{
    std::vector<Vector2> values;
    scroll->OnValueChanged().AddListener([&](Vector2 v) { values.push_back(v); });
    Swipe(At({0, -100}), At({0, 100}), 4);
    float released = content->AnchoredPosition().y;
    float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 1000);
    Frame(10);
    float later = content->AnchoredPosition().y;
    EXPECT_GT(later, released + 50);
    EXPECT_LT(scroll->Velocity().y, speed);
    // Long enough for the glide to die out, so the velocity can be compared with exactly 0.
    Frame(300);
    EXPECT_EQ(scroll->Velocity().y, 0);
    // It stops inside the content: the list is 1000 high in a 400 view.
    EXPECT_LE(content->AnchoredPosition().y, 600.5f);
    EXPECT_FALSE(values.empty());
    // The normalized position runs from 1 at the top to 0 at the end: with y = 150 it is 1 - 150 /
    // 600 = 0.75.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - content->AnchoredPosition().y / 600, 0.01f);

    // A press stops the glide.
    scroll->SetNormalizedPosition({0, 1});
    Swipe(At({0, -100}), At({0, 100}), 4);
    Down(At({0, 0}));
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndClampedContentStaysInside)
{
    // Without inertia, what moves the content after the release is the spring alone.
    scroll->SetInertia(false);
    // Pulled down past the top by 200: it lags behind the finger, then springs back.
    Down(At({0, 0}));
    Move(At({0, -100}));
    Move(At({0, -200}));
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    Up(At({0, -200}));
    Frame(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);

    scroll->SetMovementType(ScrollMovementType::Clamped);
    // The same downward pull at the top now moves nothing, because clamped content cannot leave
    // its range even during the drag.
    Swipe(At({0, 0}), At({0, -300}));
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    scroll->SetVerticalNormalizedPosition(0);
    // Normalized 0 is the end of the list, 1000 - 400 = 600.
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.01f);
    // NaN is refused with an exception instead of ending up in the content's position.
    EXPECT_THROW(scroll->SetNormalizedPosition({0, std::numeric_limits<float>::quiet_NaN()}), ArgumentException);
}

TEST_F(ScrollTest, SliderInsideTheListTakesItsOwnDrags)
{
    // Item 2 is in view without scrolling, so the slider can be pressed while the content is at 0.
    auto& item2 = static_cast<RectTransform&>(content->GetChild(2));
    UIImage& track = Box("Track", item2, {200, 40});
    Slider& slider = track.gameObject().AddComponent<Slider>();
    std::vector<float> values;
    slider.OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    Frame();
    // Item 2 is centred 250 below the view's top, 50 below the screen's centre.
    Down(At({-50, -50}));
    // The track is 200 wide and centred, from -100 to 100. A press at -50 is 50 along it, 50 / 200
    // = 0.25, and the move to 50 gives 150 / 200 = 0.75.
    EXPECT_NEAR(slider.Value(), 0.25f, 0.01f);
    Move(At({50, -40}));
    Up(At({50, -40}));
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
    // The slider is nearer to the pressed graphic than the scroll view, so it gets the drag and
    // the list stays where it was.
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    // One change from the press and one from the move; the release at the same point adds none.
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(EventTest, ToggleFlipsOnTapAndShowsItsCheckOnlyWhileOn)
{
    UIImage& background = Box("Toggle", Show(), {100, 100});
    UIImage& check = Box("Check", *background.GetRectTransform(), {60, 60});
    Toggle& toggle = background.gameObject().AddComponent<Toggle>();
    toggle.SetCheckGraphic(&check);
    std::vector<bool> values;
    toggle.OnValueChanged().AddListener([&](bool v) { values.push_back(v); });

    Tap(At({0, 0}));
    // A new toggle starts on, so the first tap turns it off.
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(check.FadeAlpha(), 0);
    Tap(At({0, 0}));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(check.FadeAlpha(), 1);
    toggle.SetIsOnWithoutNotify(false);
    // The silent change to false is missing from the list, which holds the two taps alone.
    EXPECT_THAT(values, ElementsAre(false, true));
}

TEST_F(EventTest, DragsGoToTheNearestAncestorThatHandlesThem)
{
    GameObject& outer = Element("Outer", Show(), {400, 400});
    auto& outerDrag = outer.AddComponent<DragRecorder>();
    GameObject& middle = Element("Middle", *RectTransform::Of(outer), {300, 300});
    auto& middleDrag = middle.AddComponent<DragRecorder>();
    Box("Leaf", *RectTransform::Of(middle), {100, 100}).gameObject().AddComponent<Recorder>();

    // Leaf handles pointer events but no drags, so the drag climbs to Middle and stops there;
    // Outer sees none of it. The press still belongs to Leaf, which gets its up before Middle's
    // endDrag, and no click because a drag took place.
    Swipe(At({0, 0}), At({0, 45}), 3);
    EXPECT_THAT(Events(), ElementsAre("Leaf.enter", "Leaf.down", "Middle.beginDrag", "Leaf.up", "Middle.endDrag"));
    EXPECT_EQ(middleDrag.drags, 3);
    EXPECT_EQ(outerDrag.drags, 0);

    // Below the threshold (10 logical pixels) no drag starts.
    Events().clear();
    // The whole way is 8, under the threshold, so the press stays a click. There is no enter this
    // time: the first swipe ended at 45, still inside Leaf, which reaches to 50.
    Swipe(At({0, 0}), At({0, 8}), 2);
    EXPECT_THAT(Events(), ElementsAre("Leaf.down", "Leaf.up", "Leaf.click"));
}

} // namespace
} // namespace Engine::UITest
