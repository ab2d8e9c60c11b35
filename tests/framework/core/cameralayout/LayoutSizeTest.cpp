// The layout components in view templates: rectangles that follow a text's or a layout group's
// preferred size, within their limits, in the UI's layout pass.
#include "framework/core/cameralayout/CameraLayoutComponentTypes.h"
#include "framework/core/cameralayout/FollowLayoutElementPreferredSize.h"
#include "framework/core/cameralayout/TextLayoutElement.h"

#include "engine/async/FrameLoop.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RootCanvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/ViewTemplate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Engine;
using Kelvane::Scripts::Utilities::FollowLayoutElementPreferredSize;
using Kelvane::Scripts::Utilities::LayoutSizeController;
using Kelvane::Scripts::Utilities::TextLayoutElement;

namespace {

// Fixture for views built from JSON on a fresh root canvas. Sizes are only meaningful after a
// layout pass, so a test that changes a text or a child calls UISystem::RefreshLayout before it
// reads a rectangle again.
class LayoutSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        // Work put off to the end of a frame lives in the frame loop, so it is cleared too;
        // otherwise a mark asked for in one test could land in the next.
        FrameLoop::Main().Reset();
        RegisterRenderComponents();
        RegisterUIComponents();
        // The templates name their components by type string, so the registrations have to come
        // before the first Parse.
        Kelvane::Scripts::Utilities::RegisterCameraLayoutComponentTypes();
        // Created after the scene reset, so the canvas belongs to the scene the test runs in.
        root = &RootCanvas::Create("Canvas");
    }
    void TearDown() override { SceneManager::Reset(); }

    // Instantiates the view under the canvas and runs one layout pass, so the caller can read
    // final sizes at once.
    GameObject& Show(const std::string& json, const std::string& name)
    {
        GameObject& view = Instantiate(*ViewTemplate::Parse(json, "views/" + name + ".json"), root->ShowRoot());
        UISystem::RefreshLayout();
        return view;
    }
    // A label whose text sizes it; `limits` are its fields beyond the text and the fitted axes.
    GameObject& Label(const std::string& text, const std::string& limits)
    {
        // Both arguments are pasted into the JSON as they are: `text` must hold nothing that needs
        // escaping, and `limits` is either empty or starts with a comma, since it follows the last
        // field. The rectangle starts at 10 by 10, far from any size the tests expect.
        return Show(R"({"name": "Label", "transform": {"type": "RectTransform", "sizeDelta": [10, 10]},
            "components": [{"type": "Text", "fields": {"text": ")" +
                        text + R"(", "fontSize": 40}},
                           {"type": "TextLayoutElement", "fields": {"text": {"ref": ""}, "fitWidth": true,
                                                                    "fitHeight": true)" +
                        limits + "}}]}",
                    "Label");
    }
    static Vector2 SizeOf(const GameObject& go) { return RectTransform::Of(go)->Size(); }

    RootCanvas* root = nullptr;
};

TEST_F(LayoutSizeTest, ATextLayoutElementFollowsItsTextWithinItsLimits)
{
    GameObject& free = Label("Hello there", "");
    Text& text = *free.GetComponent<Text>();
    Vector2 preferred = text.PreferredSize();
    // Makes sure the text is much wider than the initial 10, so the equality below can't hold by
    // leaving the rectangle alone.
    EXPECT_GT(preferred.x, 100);
    EXPECT_NEAR(SizeOf(free).x, preferred.x, 1e-3) << "no maximum: the text's own width";
    EXPECT_NEAR(SizeOf(free).y, preferred.y, 1e-3);

    // Changing the text does not resize anything by itself here; the next layout pass does.
    text.SetText("Hello there, and welcome back");
    UISystem::RefreshLayout();
    EXPECT_NEAR(SizeOf(free).x, text.PreferredSize().x, 1e-3) << "the size follows the text";
    EXPECT_GT(SizeOf(free).x, preferred.x);

    GameObject& shortOne = Label("Hi", R"(, "minValue": [100, 0])");
    EXPECT_LT(shortOne.GetComponent<Text>()->PreferredSize().x, 100);
    // The minimum applies to each axis on its own: the width is raised to 100 while the 0 for the
    // height raises nothing.
    EXPECT_EQ(SizeOf(shortOne).x, 100.0f) << "never below the minimum width";

    // A narrow maximum: the width stops there and the text wraps onto more lines, so it grows taller.
    GameObject& narrow = Label("Hello there, and welcome back", R"(, "maxValue": [150, 0])");
    // The 0 in maxValue's height means no limit on that axis; taken as a real maximum it would
    // stop the height from growing below.
    EXPECT_EQ(SizeOf(narrow).x, 150.0f);
    // `free` shows the same text on its unlimited width, so its height is the measure to beat; one
    // and a half times that needs at least a second line.
    EXPECT_GT(SizeOf(narrow).y, 1.5f * SizeOf(free).y);
    EXPECT_NEAR(SizeOf(narrow).y, narrow.GetComponent<Text>()->PreferredSize().y, 1e-3);
}

// The panel sizes itself from a list that is in turn stretched over the panel, so the test also
// covers that loop: the height must come from the rows and not feed back into itself.
TEST_F(LayoutSizeTest, APanelFollowsThePreferredSizeOfTheGroupInsideIt)
{
    // The list's anchors span the panel and its sizeDelta is -20, so it is always 20 smaller than
    // the panel. The panel has to add those 20 back to the group's preferred height. Only
    // fitHeight is set, so the width stays at 300.
    GameObject& panel = Show(R"({"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [300, 60]},
        "components": [{"type": "FollowLayoutElementPreferredSize", "fields": {
            "target": {"ref": "List"}, "targetRectTransform": {"ref": "List"}, "fitHeight": true, "maxValue": [0, 400]}}],
        "children": [{"name": "List",
            "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
            "components": [{"type": "VerticalLayoutGroup", "fields": {"spacing": 10}}],
            "children": [{"name": "A", "transform": {"type": "RectTransform", "sizeDelta": [200, 50]}},
                         {"name": "B", "transform": {"type": "RectTransform", "sizeDelta": [200, 50]}},
                         {"name": "C", "transform": {"type": "RectTransform", "sizeDelta": [200, 50]}}]}]})",
                             "Panel");
    // Three rows of 50 with two gaps of 10, and the list's inset of 20.
    EXPECT_EQ(SizeOf(panel), Vector2(300, 190));
    auto* follow = panel.GetComponent<FollowLayoutElementPreferredSize>();
    EXPECT_TRUE(follow->isValid);
    EXPECT_TRUE(follow->Tracker().IsDriving(*RectTransform::Of(panel), DrivenTransformProperties::SizeDeltaY));
    // A second pass with nothing changed must give the same height; adding the inset to an already
    // grown panel would give 210 here.
    UISystem::RefreshLayout();
    EXPECT_EQ(SizeOf(panel), Vector2(300, 190)) << "it settles";

    Transform& list = *panel.transform().Find("List");
    // One pass after each new row takes the height through 250, 310 and 370 before the seventh row
    // asks for 7 * 50 + 6 * 10 + 20 = 430.
    for (const char* name : {"D", "E", "F", "G"}) {
        RectTransform::Of(GameObject::Create<RectTransform>(name, &list))->SetSizeDelta({200, 50});
        UISystem::RefreshLayout();
    }
    EXPECT_EQ(SizeOf(panel).y, 400.0f) << "seven rows want 430: held at the maximum";
    DestroyImmediate(list.Find("G")->gameObject());
    DestroyImmediate(list.Find("F")->gameObject());
    UISystem::RefreshLayout();
    // Five rows remain: 5 * 50 + 4 * 10 + 20 = 310, so the panel shrinks again once it is below
    // the maximum.
    EXPECT_EQ(SizeOf(panel).y, 310.0f);
}

TEST_F(LayoutSizeTest, WithoutItsSourceALayoutComponentStaysInvalidAndDrivesNothing)
{
    GameObject& view = Show(R"({"name": "Loose", "transform": {"type": "RectTransform", "sizeDelta": [120, 30]},
        "components": [{"type": "TextLayoutElement", "fields": {"fitWidth": true, "fitHeight": true}},
                       {"type": "FollowLayoutElementPreferredSize", "fields": {"fitWidth": true, "fitHeight": true}}]})",
                            "Loose");
    UISystem::RefreshLayout();
    // Asking for the shared base type reaches both components in one loop.
    for (LayoutSizeController* c : view.GetComponents<LayoutSizeController>()) {
        EXPECT_FALSE(c->isValid);
        EXPECT_FALSE(c->Tracker().IsDriving(*RectTransform::Of(view), DrivenTransformProperties::SizeDeltaX));
    }
    // The template's own size survives although both axes are to be fitted.
    EXPECT_EQ(SizeOf(view), Vector2(120, 30));
}

// Asking for a layout while the UI lays out waits for the end of the frame; otherwise it is marked at once.
TEST_F(LayoutSizeTest, SetDirtyMarksTheRectangleForTheNextLayoutPass)
{
    GameObject& label = Label("Hi", "");
    auto* element = label.GetComponent<TextLayoutElement>();
    RectTransform& rect = *RectTransform::Of(label);
    element->SetDirty();
    EXPECT_TRUE(LayoutRebuilder::IsMarkedForRebuild(rect));
    UISystem::RefreshLayout();
    // Proves that the mark seen below is a new one and not left from this first request.
    EXPECT_FALSE(LayoutRebuilder::IsMarkedForRebuild(rect)) << "the pass took the mark";

    // From inside a layout pass: a self-controller that asks while the pass runs.
    struct Asker : Component, ILayoutSelfController {
        Handle<TextLayoutElement> element;
        void SetLayoutHorizontal() override
        {
            if (element) {
                element->SetDirty();
            }
        }
        void SetLayoutVertical() override {}
    };
    label.AddComponent<Asker>().element = Handle<TextLayoutElement>(element);
    UISystem::RefreshLayout();
    // The request made during the pass is held back, so the rectangle is still unmarked when the
    // pass returns.
    EXPECT_FALSE(LayoutRebuilder::IsMarkedForRebuild(rect));
    FrameLoop::Main().Step(1.0 / 60);
    EXPECT_TRUE(LayoutRebuilder::IsMarkedForRebuild(rect)) << "marked at the end of the frame";

    element->SetEnabled(false);
    // Clears the mark left by the frame above; without this pass the last check would see the old
    // mark.
    UISystem::RefreshLayout();
    element->SetDirty();
    EXPECT_FALSE(LayoutRebuilder::IsMarkedForRebuild(rect)) << "a disabled component asks for nothing";
}

} // namespace
