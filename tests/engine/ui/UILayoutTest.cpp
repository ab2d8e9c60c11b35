// Rectangles from anchors, pivots and parents; the layout groups and the content size fitter.
#include "UITestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gmock/gmock.h>

#include <limits>

namespace Engine::UITest {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// Lower-left and upper-right corners in UI world space (screen pixels, y up).
Rect WorldRect(const RectTransform& rt)
{
    // Opposite corners describe the whole rectangle as long as nothing is rotated. The result is
    // in screen pixels, so it includes the canvas scale, which RectTransform::Size() does not.
    Vector3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Reads the corners without refreshing the layout first. Callers that use it straight after a
// setter therefore also check that the rectangle is already up to date.
void ExpectRect(const RectTransform& rt, Rect expected)
{
    Rect r = WorldRect(rt);
    EXPECT_NEAR(r.x, expected.x, 0.01f) << rt.gameObject().Name();
    EXPECT_NEAR(r.y, expected.y, 0.01f) << rt.gameObject().Name();
    EXPECT_NEAR(r.width, expected.width, 0.01f) << rt.gameObject().Name();
    EXPECT_NEAR(r.height, expected.height, 0.01f) << rt.gameObject().Name();
}

using RectLayoutTest = UITest;

TEST_F(RectLayoutTest, RootCanvasCoversTheScreenWithItsThreeRootsInDrawingOrder)
{
    ExpectRect(*root->GetComponent<Canvas>()->GetRectTransform(), {0, 0, 1080, 1920});
    ExpectRect(Show(), {0, 0, 1080, 1920});
    // ASSERT stops the test here, because both pointers are dereferenced below.
    ASSERT_NE(root->ClosedRoot(), nullptr);
    ASSERT_NE(root->OverlayRoot(), nullptr);
    // Later siblings are drawn on top, so the overlay root needs a higher index than both other
    // roots. The order of those two between themselves is left open.
    EXPECT_LT(Show().GetSiblingIndex(), root->OverlayRoot()->GetSiblingIndex());
    EXPECT_LT(root->ClosedRoot()->GetSiblingIndex(), root->OverlayRoot()->GetSiblingIndex());
}

TEST_F(RectLayoutTest, RootCanvasTakesChildrenNamedAfterItsRootsAsTheRoots)
{
    // A canvas as a template describes it: the roots are children by name, the closed one with its own group.
    GameObject& canvas = GameObject::Create<RectTransform>("Screens");
    // Inactive until the named children exist: an active RootCanvas added here would have no
    // children to take over yet.
    canvas.SetActive(false);
    canvas.AddComponent<Canvas>();
    RootCanvas& roots = canvas.AddComponent<RootCanvas>();
    GameObject& show = GameObject::Create<RectTransform>("ShowRoot", &canvas.transform());
    GameObject& closed = GameObject::Create<RectTransform>("ClosedRoot", &canvas.transform());
    // The half alpha is a marker. Reading it back below shows that the existing group was kept and
    // not reset.
    closed.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    canvas.SetActive(true);
    EXPECT_EQ(roots.ShowRoot(), RectTransform::Of(show));
    EXPECT_EQ(roots.ClosedRoot(), RectTransform::Of(closed));
    EXPECT_EQ(closed.GetComponents<CanvasGroup>().size(), 1u) << "a named closed root keeps its own group";
    EXPECT_EQ(closed.GetComponent<CanvasGroup>()->Alpha(), 0.5f);
    ASSERT_NE(roots.OverlayRoot(), nullptr) << "the missing one is made";
    // Two named roots plus the one that was made. A duplicate of a named root would push the count
    // past three.
    EXPECT_EQ(canvas.transform().ChildCount(), 3);
}

// Size is the anchor span times the parent's size, plus sizeDelta. The pivot point then lies
// anchoredPosition away from the anchor point. For the centred case x is 540 + 10 - 0.5 * 100 =
// 500; for the stretched one the width is 400 - 20 = 380, and x is 540 - 190 = 350.
TEST_F(RectLayoutTest, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent)
{
    // The parent spans x 340..740, y 860..1060 (a 400 x 200 box at the screen's centre).
    RectTransform& parent = *RectTransform::Of(Element("Parent", Show(), {400, 200}));
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {500, 955, 100, 50}},
        {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {"pinned to the upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {680, 1020, 50, 30}},
        {"along the bottom edge", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {340, 865, 400, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = *RectTransform::Of(Element(c.name, parent, {}));
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        // Position and size come after the anchors and pivot, so the table's values are the final
        // ones whatever the earlier setters did to them.
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt, c.expected);
    }
}

TEST_F(RectLayoutTest, ChildrenFollowWhenTheParentIsResized)
{
    RectTransform& parent = *RectTransform::Of(Element("Parent", Show(), {400, 200}));
    RectTransform& fill = *RectTransform::Of(Element("Fill", parent, {}));
    fill.Stretch();
    RectTransform& corner = *RectTransform::Of(Element("Corner", fill, {20, 20}));
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});

    // The change has to pass down two levels, since the corner hangs on the fill and not on the
    // parent. The parent grows about its centre to x 240..840, y 810..1110, and the 20-unit corner
    // box ends at that upper-right point.
    parent.SetSizeDelta({600, 300});

    ExpectRect(fill, {240, 810, 600, 300});
    ExpectRect(corner, {820, 1090, 20, 20});
}

TEST_F(RectLayoutTest, MovesThroughTheTransformAreKeptAsTheAnchoredPosition)
{
    RectTransform& a = *RectTransform::Of(Element("A", Show(), {400, 400}, {-200, 0}));
    RectTransform& b = *RectTransform::Of(Element("B", Show(), {400, 400}, {200, 300}));
    RectTransform& item = *RectTransform::Of(Element("Item", a, {50, 50}, {10, 10}));

    // A tween moves the item in world space; the layout keeps it there.
    item.SetPosition({600, 1000, 0});
    UISystem::RefreshLayout();
    // A's centre is at (340, 960) on the screen, so the offset is 600 - 340 = 260 and 1000 - 960 =
    // 40.
    EXPECT_EQ(item.AnchoredPosition(), Vector2(260, 40));
    EXPECT_EQ(Vector2(item.Position()), Vector2(600, 1000));

    // Re-parenting that keeps the world position keeps the place on the screen.
    item.SetParent(&b, true);
    UISystem::RefreshLayout();
    EXPECT_EQ(Vector2(item.Position()), Vector2(600, 1000));
    // B's centre is at (740, 1260), so the same screen point now gives 600 - 740 = -140 and 1000 -
    // 1260 = -260.
    EXPECT_EQ(item.AnchoredPosition(), Vector2(-140, -260));

    // Without it, the anchored position is kept and the place follows the new parent.
    item.SetParent(&a, false);
    UISystem::RefreshLayout();
    EXPECT_EQ(item.AnchoredPosition(), Vector2(-140, -260));
    EXPECT_EQ(Vector2(item.Position()), Vector2(340 - 140, 960 - 260));
}

TEST_F(RectLayoutTest, NonFiniteSizesAndPositionsAreRejected)
{
    // Every case below works on this one box, so its distinct starting size and position reveal a
    // setter that stored a value before throwing.
    RectTransform& rt = *RectTransform::Of(Element("Box", Show(), {100, 50}, {5, 6}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The name is both the trace label and the text expected in the exception message, so it has
    // to match the property as the message spells it.
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"sizeDelta",
         [&] {
             rt.SetSizeDelta({nan, 10});
         }},
        {"anchoredPosition",
         [&] {
             rt.SetAnchoredPosition({0, inf});
         }},
        {"pivot",
         [&] {
             rt.SetPivot({nan, nan});
         }},
        {"anchorMin",
         [&] {
             rt.SetAnchorMin({-inf, 0});
         }},
        {"anchorMax",
         [&] {
             // The minimum is finite here, so the message has to name the maximum.
             rt.SetAnchors({0, 0}, {nan, 1});
         }},
        {"size", [&] { rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, inf); }},
        {"offsetMax",
         [&] {
             rt.SetOffsetMax({nan, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written out instead of EXPECT_THROW because the message is checked too. ADD_FAILURE is
        // not fatal, so the remaining cases still run.
        try {
            c.set();
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentException& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr(c.what), HasSubstr("not a finite value")));
        }
    }
    EXPECT_EQ(rt.SizeDelta(), Vector2(100, 50));
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(5, 6));
    EXPECT_TRUE(rt.Position().IsFinite());
}

TEST_F(RectLayoutTest, CanvasScalesTheReferenceResolutionToFitTheScreen)
{
    Canvas& canvas = *root->GetComponent<Canvas>();
    canvas.SetReferenceResolution({540, 1200});
    UISystem::RefreshLayout();
    // min(1080 / 540, 1920 / 1200) = 1.6: the layout is 675 units wide and 1200 high.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.6f);
    EXPECT_NEAR(canvas.GetRectTransform()->Size().x, 675, 0.01f);
    EXPECT_NEAR(canvas.GetRectTransform()->Size().y, 1200, 0.01f);
    RectTransform& box = *RectTransform::Of(Element("Box", Show(), {100, 100}));
    // 100 layout units at scale 1.6 are 160 pixels, which puts the lower-left corner 80 pixels
    // from the screen's centre on both axes.
    ExpectRect(box, {540 - 80, 960 - 80, 160, 160});
    // A zero width would be a divisor in the scale computation.
    EXPECT_THROW(canvas.SetReferenceResolution({0, 100}), ArgumentException);
}

using LayoutGroupTest = UITest;

// Children's rectangles relative to the group's upper-left corner, y downwards.
Rect FromTopLeft(const RectTransform& group, const RectTransform& child)
{
    Rect g = WorldRect(group);
    Rect c = WorldRect(child);
    // World y runs upwards, so the distance down from the group's top is the difference of the two
    // upper edges.
    return {c.x - g.x, g.YMax() - c.YMax(), c.width, c.height};
}

void ExpectPlaced(const RectTransform& group, const RectTransform& child, Rect expected)
{
    Rect r = FromTopLeft(group, child);
    EXPECT_NEAR(r.x, expected.x, 0.01f) << child.gameObject().Name();
    EXPECT_NEAR(r.y, expected.y, 0.01f) << child.gameObject().Name();
    EXPECT_NEAR(r.width, expected.width, 0.01f) << child.gameObject().Name();
    EXPECT_NEAR(r.height, expected.height, 0.01f) << child.gameObject().Name();
}

TEST_F(LayoutGroupTest, HorizontalGroupRowsChildrenWithPaddingSpacingAndAlignment)
{
    GameObject& go = Element("Row", Show(), {600, 200});
    RectTransform& group = *RectTransform::Of(go);
    auto& row = go.AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. It leaves 600 - 30 = 570 of width and 200 - 70 = 130
    // of height for the children.
    row.SetPadding({10, 20, 30, 40});
    row.SetSpacing(15);
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        // The far-off position shows that the group overwrites it. The heights 50, 60 and 70
        // differ so that vertical alignment can be told apart per child.
        kids[i] = RectTransform::Of(Element("Kid" + std::to_string(i), group, {100, 50 + 10.0f * i}, {999, 999}));
    }
    // An inactive child takes no room. If it were counted, its 500 of width would shift the
    // centred row below.
    Element("Hidden", group, {500, 500}).SetActive(false);

    UISystem::RefreshLayout();
    ExpectPlaced(group, *kids[0], {10, 30, 100, 50});
    ExpectPlaced(group, *kids[1], {125, 30, 100, 60});
    ExpectPlaced(group, *kids[2], {240, 30, 100, 70});

    // Centred: the row (330 wide) in the 570 of room, each child centred in the 130 of height.
    row.SetChildAlignment(TextAnchor::MiddleCenter);
    UISystem::RefreshLayout();
    // x is 10 + (570 - 330) / 2 = 130, and y is 30 + (130 - 50) / 2 = 70.
    ExpectPlaced(group, *kids[0], {130, 70, 100, 50});
    ExpectPlaced(group, *kids[2], {360, 60, 100, 70});

    // Controlled and expanded: the room is shared out and the children fill the height.
    row.SetChildControlWidth(true);
    row.SetChildControlHeight(true);
    row.SetChildForceExpandWidth(true);
    row.SetChildForceExpandHeight(true);
    // The ignored middle child takes neither width nor spacing, so two children share 570 - 15 =
    // 555, or 277.5 each, and the last starts at 10 + 277.5 + 15 = 302.5.
    kids[1]->gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    UISystem::RefreshLayout();
    ExpectPlaced(group, *kids[0], {10, 30, 277.5f, 130});
    ExpectPlaced(group, *kids[2], {302.5f, 30, 277.5f, 130});
}

TEST_F(LayoutGroupTest, VerticalGroupWithContentSizeFitterGrowsWithItsChildren)
{
    // The starting height of 10 is far too small for the items, so the final height can come only
    // from the fitter.
    GameObject& go = Element("Column", Show(), {300, 10});
    RectTransform& group = *RectTransform::Of(go);
    // Anchors and pivot both sit on the top edge, so a change of height moves the bottom edge
    // alone.
    group.SetAnchors({0.5f, 1}, {0.5f, 1});
    group.SetPivot({0.5f, 1});
    auto& column = go.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({0, 0, 10, 10});
    column.SetSpacing(5);
    column.SetChildAlignment(TextAnchor::UpperCenter);
    // The horizontal fit is not set, and the width of 300 stays; the 200-wide items are centred in
    // it at x 50.
    go.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    RectTransform* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = RectTransform::Of(Element("Item" + std::to_string(i), group, {200, 100}));
    }
    // This preferred height takes effect through the height control switched on below. The other
    // three items have no LayoutElement and keep their own 100.
    kids[3]->gameObject().AddComponent<LayoutElement>().SetPreferredHeight(40);
    column.SetChildControlHeight(true);

    UISystem::RefreshLayout();
    EXPECT_NEAR(group.Size().y, 10 + 100 * 3 + 40 + 5 * 3 + 10, 0.01f);
    ExpectPlaced(group, *kids[0], {50, 10, 200, 100});
    ExpectPlaced(group, *kids[2], {50, 220, 200, 100});
    // Three items of 100 and three gaps of 5 lie above it, after the padding of 10: 10 + 300 + 15
    // = 325.
    ExpectPlaced(group, *kids[3], {50, 325, 200, 40});
    // The top edge stays where the anchors put it.
    EXPECT_NEAR(WorldRect(group).YMax(), 1920, 0.01f);
}

TEST_F(LayoutGroupTest, GridGroupFillsRowsOfCells)
{
    GameObject& go = Element("Grid", Show(), {350, 400});
    RectTransform& group = *RectTransform::Of(go);
    auto& grid = go.AddComponent<GridLayoutGroup>();
    grid.SetPadding({10, 10, 10, 10});
    grid.SetCellSize({100, 80});
    grid.SetSpacing({10, 20});
    RectTransform* kids[5];
    // Five cells leave the last row part-filled, and their own 5 x 5 size gives way to the cell
    // size.
    for (int i = 0; i < 5; ++i) {
        kids[i] = RectTransform::Of(Element("Cell" + std::to_string(i), group, {5, 5}));
    }
    UISystem::RefreshLayout();
    // 330 of room fits three 100-wide cells 10 apart.
    ExpectPlaced(group, *kids[0], {10, 10, 100, 80});
    ExpectPlaced(group, *kids[2], {230, 10, 100, 80});
    ExpectPlaced(group, *kids[3], {10, 110, 100, 80});
    // Three columns and two rows with padding: 20 + 300 + 20 = 340 wide and 20 + 160 + 20 = 200
    // high.
    EXPECT_EQ(grid.PreferredSize(group), Vector2(340, 200));

    grid.SetConstraint(GridConstraint::FixedColumnCount);
    grid.SetConstraintCount(2);
    // With two columns fixed, five cells need three rows. Filling downwards puts cells 0 to 2 in
    // the first column, so cell 3 opens the second at x 10 + 100 + 10 = 120.
    grid.SetStartAxis(GridAxis::Vertical);
    UISystem::RefreshLayout();
    // Columns first, three rows for five cells.
    ExpectPlaced(group, *kids[1], {10, 110, 100, 80});
    ExpectPlaced(group, *kids[3], {120, 10, 100, 80});
}

} // namespace
} // namespace Engine::UITest
