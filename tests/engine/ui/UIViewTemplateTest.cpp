// View templates: UI components read from JSON, and bad files reported with their place.
#include "UITestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewTemplate.h"

#include <gmock/gmock.h>

namespace Engine::UITest {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

using ViewTemplateTest = UITest;

// Instantiates a parsed view under the root canvas and checks it through the laid-out result, so a
// value that was parsed but never applied would fail too.
TEST_F(ViewTemplateTest, ReadsRectTransformsAndUIComponents)
{
    auto view = ViewTemplate::Parse(R"({
        "name": "Badge",
        "transform": {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                      "anchoredPosition": [-20, -30], "sizeDelta": [200, 80]},
        "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}},
                       {"type": "Image", "fields": {"sprite": "ui/counter_pill", "type": "Sliced"}}],
        "children": [{"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]},
                      "components": [{"type": "Text", "fields": {"text": "12", "fontSize": 50,
                                                                 "alignment": "MiddleRight"}}]}]
    })",
                                    "views/Badge.json");
    GameObject& badge = Instantiate(*view, &Show());
    // The corners and the label size read below come from layout, so it has to run after the
    // objects are created.
    UISystem::RefreshLayout();
    Vector3 corners[4];
    RectTransform::Of(badge)->GetWorldCorners(corners);
    // Corner 2 is the top right and corner 0 the bottom left. Anchor and pivot are both (1, 1) on
    // a 1080 x 1920 canvas, so the top right is (1080 - 20, 1920 - 30) = (1060, 1890). Taking off
    // the size of 200 x 80 gives (860, 1810).
    EXPECT_EQ(Vector2(corners[2]), Vector2(1060, 1890));
    EXPECT_EQ(Vector2(corners[0]), Vector2(860, 1810));
    Text* label = badge.transform().Find("Label")->gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Alignment(), TextAnchor::MiddleRight);
    // Anchors from (0, 0) to (1, 1) with a zero size delta stretch the label over its parent, so
    // it takes the badge's 200 x 80.
    EXPECT_EQ(RectTransform::Of(label->gameObject())->Size(), Vector2(200, 80));
}

TEST_F(ViewTemplateTest, BadFilesNameTheFileAndThePlace)
{
    // A case passes only when the message holds all its fragments: the file name and, for most
    // cases, the path to the value inside the JSON. The sizes 1e39 and -1e300 are valid JSON and
    // finite as doubles, but lie beyond the largest float, about 3.4e38.
    struct Case {
        const char* what;
        const char* json;
        std::vector<const char*> fragments;
    } cases[] = {
        {"malformed JSON", R"({"name": "X", "children": [ })", {"views/bad.json", "malformed JSON", "line 1"}},
        {"unknown field",
         R"({"transform": {"type": "RectTransform"}, "components": [{"type": "Image", "fields": {"colour": [1, 1, 1]}}]})",
         {"views/bad.json", "components[0].fields.colour", "unknown field"}},
        {"infinite size",
         R"({"transform": {"type": "RectTransform", "sizeDelta": [1e39, 10]}})",
         {"views/bad.json", "transform.sizeDelta", "not a finite value"}},
        {"infinite position in a child",
         R"({"children": [{"transform": {"type": "RectTransform", "anchoredPosition": [0, -1e300]}}]})",
         {"views/bad.json", "children[0].transform.anchoredPosition", "not a finite value"}},
        {"wrong type",
         R"({"transform": {"type": "RectTransform", "pivot": "centre"}})",
         {"views/bad.json", "transform.pivot"}},
        {"font size out of range",
         R"({"transform": {"type": "RectTransform"}, "components": [{"type": "Text", "fields": {"fontSize": 0}}]})",
         {"views/bad.json", "components[0].fields.fontSize", "1 to 512"}},
        {"unknown enumeration value",
         R"({"components": [{"type": "Image", "fields": {"type": "Tiled"}}]})",
         {"views/bad.json", "components[0].fields.type", "Tiled"}},
        {"reference to nothing",
         R"({"components": [{"type": "Slider", "fields": {"fillRect": {"ref": "Nowhere"}}}]})",
         {"views/bad.json", "Nowhere"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ViewTemplate::Parse(c.json, "views/bad.json");
            // Reached only when Parse returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const FormatException& e) {
            for (const char* fragment : c.fragments) {
                EXPECT_THAT(e.what(), HasSubstr(fragment));
            }
        }
    }
    try {
        // A file that cannot be found is an IOException, kept apart from the FormatException for
        // bad content, and it still names the file.
        ViewTemplate::LoadFile(AssetsDir() + "/views/NoSuchView.json");
        ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
        EXPECT_THAT(e.what(), HasSubstr("NoSuchView.json"));
    }
}

} // namespace
} // namespace Engine::UITest
