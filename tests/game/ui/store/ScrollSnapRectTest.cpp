// The store's page snap scroller on a scroll view of its own: three pages of 720 units, driven through its
// drag handlers and its buttons, frame by frame.
#include "game/ui/store/ScrollSnapRectDecoration.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "game/model/signals/ScrollSnapRectDecorationDoStuffSignal.h"
#include "game/ui/store/StoreComponentTypes.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using UI::Screen::ScrollSnapRectDecoration;
using Signal = Signals::ScrollSnapRectDecorationDoStuffSignal;

namespace {

// Builds a paged scroll view from JSON text and checks where the snap scroller brings it to rest.
// Make instantiates the text, lays it out, connects the scroller to the signal bus and runs a
// frame; the pages are set up only later, by the first signal or the first drag. After that a
// signal, a button or a drag picks a page, and frames must run before the content reaches it. Page
// n rests at x = -720 * n, so the tests compare both the current page, which changes at once, and
// the content's position, which follows.
std::string ListJson(int pages, const std::string& icons = "")
{
    std::string children;
    for (int i = 0; i < pages; ++i) {
        // Each page but the first is preceded by a comma, so zero pages give an empty but valid
        // array.
        children += std::string(i > 0 ? "," : "") + R"({"name": "Page)" + std::to_string(i) +
                    R"(", "transform": {"type": "RectTransform", "sizeDelta": [720, 400]}})";
    }
    // The content hangs from the left edge with its pivot there, so its x is 0 on the first page
    // and falls as later pages come in. The icons text is spliced in behind the nextButton field
    // and must therefore begin with a comma of its own.
    return R"({"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
      "children": [
        {"name": "List", "transform": {"type": "RectTransform", "sizeDelta": [720, 400]},
         "components": [{"type": "ScrollSnapRectDecoration", "fields": {"prevButton": {"ref": "Prev"}, "nextButton": {"ref": "Next"})" +
           icons + R"(}},
                        {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
                        {"type": "ScrollRect", "fields": {"content": {"ref": "List/Viewport/Content"}, "horizontal": true,
                                                          "vertical": false, "inertia": false}}],
         "children": [{"name": "Viewport", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       "children": [{"name": "Content", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
                                     "components": [{"type": "HorizontalLayoutGroup"}, {"type": "ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}}],
                                     "children": [)" +
           children + R"(]}]}]},
        {"name": "Prev", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Next", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Icons", "transform": {"type": "RectTransform"}, "children": [
          {"name": "A", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
          {"name": "B", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]})";
}

class ScrollSnapRectTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        // The JSON names its components by type string, so both sets of types are registered
        // before a test parses it. The signal is declared before Make gives the bus to a scroller.
        Engine::RegisterUIComponents();
        UI::Screen::RegisterStoreComponentTypes();
        bus->DeclareSignal<Signal>();
    }
    void TearDown() override
    {
        // The scene's objects go while the base fixture's async support is still in place.
        Engine::SceneManager::Reset();
        AsyncTest::TearDown();
    }

    // The returned reference belongs to the scene and is dead after SceneManager::Reset. Each call
    // also points root at the new list, which Content and ButtonNamed then search.
    ScrollSnapRectDecoration& Make(int pages, const std::string& icons = "")
    {
        root = &Engine::Instantiate(*Engine::ObjectTemplate::Parse(ListJson(pages, icons), "list"));
        // Sizes come from the layout groups and the fitter, so the layout is brought up to date
        // before the scroller starts.
        Engine::UISystem::RefreshLayout();
        auto& scroller = *root->transform().Find("List")->gameObject().GetComponent<ScrollSnapRectDecoration>();
        scroller.Init(bus);
        Step(); // started: listening
        return scroller;
    }
    Engine::RectTransform& Content() const
    {
        return *Engine::RectTransform::Of(root->transform().Find("List/Viewport/Content")->gameObject());
    }
    Engine::Button& ButtonNamed(const char* name) const
    {
        return *root->transform().Find(name)->gameObject().GetComponent<Engine::Button>();
    }
    // Lets a glide end (at 60 frames a second a glide covers a page in well under a second).
    void Glide() { Step(60); }
    // A drag of the content by `moved` units towards the next page, over `seconds` of real time.
    void Drag(ScrollSnapRectDecoration& scroller, float moved, double seconds)
    {
        // The pointer data stays at its defaults in every drag, so the outcome depends on the
        // content's position and the time passed, not on pointer coordinates.
        Engine::PointerEventData pointer;
        scroller.OnBeginDrag(pointer);
        scroller.OnDrag(pointer);
        Engine::Vector2 at = Content().AnchoredPosition();
        // Adding a half rounds to the nearest frame: 0.2 seconds give 12 frames and 0.5 give 30.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Engine::FrameLoop::Main().Step(1.0 / 60.0);
        }
        // The next page lies at a smaller x, hence the minus: from page 1 at -720, a move of 150
        // ends at -870. The starting position was taken before the frames ran, so anything that
        // moved the content meanwhile is overwritten.
        Content().SetAnchoredPosition({at.x - moved, at.y});
        scroller.OnDrag(pointer);
        scroller.OnEndDrag(pointer);
    }

    std::shared_ptr<Engine::SignalBus> bus = std::make_shared<Engine::SignalBus>();
    Engine::GameObject* root = nullptr;
};

TEST_F(ScrollSnapRectTest, TheFirstSignalLaysThePagesOutEdgeToEdgeAndTakesOneStep)
{
    ScrollSnapRectDecoration& scroller = Make(3);
    EXPECT_FALSE(scroller.IsInitialised());
    Engine::LogCapture log;
    // False asks for a step to the right and true for one to the left.
    bus->Fire(Signal{false});
    EXPECT_TRUE(scroller.IsInitialised());
    EXPECT_EQ(scroller.PageCount(), 3);
    // Three pages of 720 make 2160, and each page position lies 720 further left than the one
    // before.
    EXPECT_EQ(Content().SizeDelta(), (Engine::Vector2{2160, 0}));
    EXPECT_EQ(scroller.PagePositions(), (std::vector<Engine::Vector2>{{0, 0}, {-720, 0}, {-1440, 0}}));
    // Taking the front line also fixes the order: the count is logged before the lines for the
    // items.
    EXPECT_EQ(log.Lines(Engine::LogType::Message).front(), "3") << "the page count, alone";
    EXPECT_EQ(log.Count("scroll item: "), 3);
    EXPECT_EQ(scroller.CurrentPage(), 1) << "the step to the right, at once";
    Glide();
    EXPECT_EQ(Content().AnchoredPosition(), (Engine::Vector2{-720, 0})) << "landed exactly";
    EXPECT_FALSE(scroller.IsLerping());
}

TEST_F(ScrollSnapRectTest, DragsGoToTheNearestPageUnlessQuickAndShortEnoughToStepOne)
{
    // A slow move of 150 from page 1 ends at -870, which is 150 from page 1 and 570 from page 2,
    // so it returns. A slow 400 ends at -1120, only 320 from page 2, so it goes on. The quick 150
    // turns the page although page 1 is nearer; a quick 100 does not, so the distance has to
    // exceed the threshold.
    struct Case {
        const char* name;
        float moved; // units towards the next page
        double seconds;
        int page; // from page 1 of 3
    } cases[] = {
        {"quick short swipe to the left", 150, 0.2, 2},
        {"quick short swipe to the right", -150, 0.2, 0},
        {"the same swipe, slow", 150, 0.5, 1},
        {"slow, past half a page", 400, 0.5, 2},
        {"exactly the distance threshold", 100, 0.1, 1},
        {"a whole page is never a quick swipe", 720, 0.1, 2},
        {"past the last page", 1500, 0.5, 2},
        {"past the first page", -1500, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollSnapRectDecoration& scroller = Make(3);
        // The signal's step to the right puts each case on page 1, with a neighbour on both sides;
        // the glide has to finish so that the drag starts from exactly -720.
        bus->Fire(Signal{false});
        Glide();
        ASSERT_EQ(scroller.CurrentPage(), 1);
        Drag(scroller, c.moved, c.seconds);
        EXPECT_EQ(scroller.CurrentPage(), c.page);
        Glide();
        EXPECT_EQ(Content().AnchoredPosition(), scroller.PagePositions()[c.page]);
        // The bus is shared by all cases, so the old list is removed before the next case fires
        // its signal. The scroller reference must not be used after this.
        Engine::SceneManager::Reset();
    }
}

TEST_F(ScrollSnapRectTest, ButtonsPageOnePageAtATimeAndStopAtBothEnds)
{
    ScrollSnapRectDecoration& scroller = Make(3);
    bus->Fire(Signal{true});
    EXPECT_EQ(scroller.CurrentPage(), 0) << "a step to the left from the first page stays there";
    // No frame runs between the presses, so each counts from the page already chosen, not from
    // where the content is: 0 to 1, 1 to 2, then 2 again at the end.
    ButtonNamed("Next").Press();
    ButtonNamed("Next").Press();
    ButtonNamed("Next").Press();
    EXPECT_EQ(scroller.CurrentPage(), 2);
    Glide();
    EXPECT_EQ(Content().AnchoredPosition(), (Engine::Vector2{-1440, 0}));
    ButtonNamed("Prev").Press();
    EXPECT_EQ(scroller.CurrentPage(), 1);

    // A later signal lays the pages out again and leaves the step to the buttons: one click, one page.
    bus->Fire(Signal{false});
    EXPECT_EQ(scroller.CurrentPage(), 1);
    // Laying out again must not add a second listener, or one click would turn two pages.
    EXPECT_EQ(ButtonNamed("Next").OnClick().ListenerCount(), 1);
}

TEST_F(ScrollSnapRectTest, ADragStartsAScrollerThatNoSignalStarted)
{
    ScrollSnapRectDecoration& scroller = Make(3);
    // The drag ends at -150, still nearest to page 0, so reaching page 1 shows that the drag that
    // starts the scroller already counts as a quick swipe.
    Drag(scroller, 150, 0.1);
    EXPECT_TRUE(scroller.IsInitialised());
    EXPECT_EQ(scroller.CurrentPage(), 1);
    ButtonNamed("Next").Press();
    EXPECT_EQ(scroller.CurrentPage(), 2) << "its buttons page from then on";
}

TEST_F(ScrollSnapRectTest, WithoutPagesNothingPages)
{
    // With no page positions to pick from, the signal, the button and the drag must each leave the
    // page at 0 and start no glide.
    ScrollSnapRectDecoration& scroller = Make(0);
    bus->Fire(Signal{false});
    ButtonNamed("Next").Press();
    Drag(scroller, 150, 0.1);
    Glide();
    EXPECT_EQ(scroller.PageCount(), 0);
    EXPECT_EQ(scroller.CurrentPage(), 0);
    EXPECT_FALSE(scroller.IsLerping());
}

TEST_F(ScrollSnapRectTest, IconsThatDoNotMatchThePagesAreLeftAlone)
{
    // The capture is open before Make, so the message is counted whichever step logs it.
    Engine::LogCapture log;
    ScrollSnapRectDecoration& scroller = Make(3, R"(, "pageSelectionIcons": {"ref": "Icons"})");
    // Both sprites are supplied, which leaves the mismatch of two icons against three pages as the
    // reason for showing no selection.
    scroller.selectedPage = std::make_shared<Engine::Sprite>("on", nullptr, Engine::Rect{0, 0, 32, 32});
    scroller.unselectedPage = std::make_shared<Engine::Sprite>("off", nullptr, Engine::Rect{0, 0, 32, 32});
    bus->Fire(Signal{false});
    EXPECT_EQ(log.Count("Different count of pages and selection icons - will not show page selection"), 1);
    EXPECT_FALSE(scroller.IsShowingPageSelection());
}

} // namespace
