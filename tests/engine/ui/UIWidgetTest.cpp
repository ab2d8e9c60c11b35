// Widgets' own rules: rich text, text layout, listeners, slider values, canvas groups.
#include "UITestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEvent.h"

#include <gmock/gmock.h>

#include <limits>

namespace Engine::UITest {
namespace {

using ::testing::ElementsAre;

const Color Red = Color::FromBytes(255, 0, 0);
const Color Green = Color::FromBytes(0, 255, 0);
const Color Blue = Color::FromBytes(0, 0, 255);

// Checks that each run carries the colour of the innermost open tag, and that text outside tags
// has no colour at all. In the nested case the inner closing tag returns to green, which gives
// three runs: g green, b blue, g green.
TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns)
{
    // When an opening tag is not understood, its closing tag stays in the text too, so the whole
    // input comes back as one run without colour. A valid tag that is never closed colours the
    // text up to the end.
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"a <color=#FF0000>red</color> b", {{"a ", std::nullopt}, {"red", Red}, {" b", std::nullopt}}},
        {"<color=#00FF00>g<color=#0000FF>b</color>g</color>", {{"g", Green}, {"b", Blue}, {"g", Green}}},
        {"<COLOR=red>x</Color>", {{"x", Red}}},
        {"<color=\"#0000ff\">q</color>", {{"q", Blue}}},
        {"<color=#FF0000>left open", {{"left open", Red}}},
        // Malformed or unknown tags stay as text.
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", std::nullopt}}},
        {"</color> y", {{"</color> y", std::nullopt}}},
        {"a < b > c <b>bold</b>", {{"a < b > c <b>bold</b>", std::nullopt}}},
        {"<color=#FF0000", {{"<color=#FF0000", std::nullopt}}},
        // Rich text takes the long colour forms only.
        {"<color=#F00>x</color>", {{"<color=#F00>x</color>", std::nullopt}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::Parse(c.text), c.runs) << c.text;
    }
    auto withAlpha = RichText::Parse("<color=#FF000080>half</color>");
    ASSERT_EQ(withAlpha.size(), 1u);
    // The last two of the eight digits are alpha: hexadecimal 80 is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(withAlpha[0].color->a, 128 / 255.0f, 1e-4f);
    EXPECT_EQ(RichText::StripTags("Level <color=#D2691E>12</color>!"), "Level 12!");
}

TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsColours)
{
    auto font = FontLibrary::Get("", 40);
    // The width limits are multiples of a measured word, so the expected breaks do not depend on
    // pixel sizes written into the test.
    float word = static_cast<float>(font->MeasureWidth("three"));
    auto runs = RichText::Parse("one <color=#FF0000>two three</color>\nfour");
    TextLayout wrapped = TextLayout::Build(runs, *font, word * 2.2f);
    // The first break comes from the width, before "three", and the second from the newline,
    // before "four".
    ASSERT_EQ(wrapped.Lines().size(), 3u);
    EXPECT_EQ(wrapped.Lines()[0].pieces.size(), 2u);
    EXPECT_EQ(wrapped.Lines()[0].pieces[0].text, "one ");
    // The space at the break is dropped, so the piece is "two", while "one " keeps the space
    // inside its line. A colour change starts a new piece on the same line.
    EXPECT_EQ(wrapped.Lines()[0].pieces[1].text, "two");
    EXPECT_EQ(wrapped.Lines()[0].pieces[1].color, Red);
    EXPECT_EQ(wrapped.Lines()[1].pieces[0].text, "three");
    EXPECT_EQ(wrapped.Lines()[2].pieces[0].text, "four");
    for (const auto& line : wrapped.Lines()) {
        EXPECT_LE(line.width, word * 2.2f);
    }

    // A negative width turns wrapping off, so only the newline splits the text. Two lines are one
    // line skip plus one line height tall.
    TextLayout free = TextLayout::Build(runs, *font, -1);
    EXPECT_EQ(free.Lines().size(), 2u);
    EXPECT_NEAR(free.Height(), free.LineSkip() + free.LineHeight(), 0.01f);

    TextLayout narrow = TextLayout::Build({{"abcdefghijkl", std::nullopt}}, *font, word);
    EXPECT_GT(narrow.Lines().size(), 1u);
    std::string joined;
    for (const auto& line : narrow.Lines()) {
        EXPECT_LE(line.width, word);
        joined += line.pieces.at(0).text;
    }
    // The text has no spaces, so it has to be broken inside the word. Joining the lines shows that
    // no letter is lost, repeated or given a hyphen.
    EXPECT_EQ(joined, "abcdefghijkl");
}

// A name that leads to no font file gives the default font instead of an error, and so does one
// written as a path. The second argument selects the bold default.
TEST(FontLibraryTest, NamesAreFontFilesNeverPaths)
{
    EXPECT_EQ(FontLibrary::ResolvePath(""), FontLibrary::DefaultFontPath());
    EXPECT_EQ(FontLibrary::ResolvePath("DejaVuSans-Bold"), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(FontLibrary::ResolvePath("../../etc/passwd"), FontLibrary::DefaultFontPath());
    EXPECT_EQ(FontLibrary::ResolvePath("/etc/passwd"), FontLibrary::DefaultFontPath());
    EXPECT_EQ(FontLibrary::ResolvePath("NoSuchFontAnywhere"), FontLibrary::DefaultFontPath());
    EXPECT_EQ(FontLibrary::ResolvePath("", true), FontLibrary::DefaultBoldFontPath());
}

TEST(UIEventTest, ListenersAreAddedRemovedAndEndWithTheirOwner)
{
    UIEvent<int> event;
    std::vector<std::string> calls;
    auto a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto owner = std::make_unique<Lifetime>();
    event.AddListener([&](int v) { calls.push_back("owned" + std::to_string(v)); }, owner->Token());
    event.Invoke(1);
    EXPECT_TRUE(event.RemoveListener(a));
    // The id is used up by the first removal, so a second one reports false.
    EXPECT_FALSE(event.RemoveListener(a));
    // Destroying the owner ends the listener added with its token. With a already removed, only b
    // is left, and Invoke(2) adds just "b2".
    owner.reset();
    EXPECT_EQ(event.ListenerCount(), 1);
    event.Invoke(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "owned1", "b2"));

    // Removing during the call skips the removed one; one added waits for the next call.
    calls.clear();
    UIEvent<> click;
    // Declared before the first listener, which captures it by reference. The real id is assigned
    // before Invoke, so the listener removes the right one.
    UIEvent<>::ListenerId second = 0;
    click.AddListener([&] {
        calls.push_back("first");
        click.RemoveListener(second);
        click.AddListener([&] { calls.push_back("late"); });
    });
    second = click.AddListener([&] { calls.push_back("second"); });
    click.Invoke();
    EXPECT_THAT(calls, ElementsAre("first"));
    // Removes "first" and also "late", which was added during the call, so the next Invoke records
    // nothing.
    click.RemoveAllListeners();
    click.Invoke();
    EXPECT_THAT(calls, ElementsAre("first"));
}

using SliderTest = UITest;

TEST_F(SliderTest, ValueIsClampedRoundedAndReportedOnChange)
{
    GameObject& go = Element("Slider", Show(), {400, 40});
    RectTransform& fill = *RectTransform::Of(Element("Fill", *RectTransform::Of(go), {}));
    // With no size of its own the fill is sized by its anchors alone: at 0.5 it covers half of the
    // 400 wide slider, which is 200.
    fill.SetSizeDelta({0, 0});
    Slider& slider = go.AddComponent<Slider>();
    slider.SetFillRect(&fill);
    std::vector<float> values;
    slider.OnValueChanged().AddListener([&](float v) { values.push_back(v); });

    slider.SetValue(0.25f);
    slider.SetValue(0.25f);
    slider.SetValue(7);
    slider.SetValueWithoutNotify(0.5f);
    // Four calls give two reports. Setting 0.25 again changes nothing, 7 is clamped to the maximum
    // of 1, and the call without notification moves the fill in silence.
    EXPECT_THAT(values, ElementsAre(0.25f, 1.0f));
    EXPECT_EQ(fill.AnchorMax(), Vector2(0.5f, 1));
    EXPECT_NEAR(fill.Size().x, 200, 0.01f);

    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.SetValue(3.6f);
    // With whole numbers 3.6 rounds to 4, which is 0.4 of the range from 0 to 10.
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
    EXPECT_THROW(slider.SetValue(std::numeric_limits<float>::quiet_NaN()), ArgumentException);
    // The rejected NaN leaves the earlier value in place.
    EXPECT_EQ(slider.Value(), 4);

    // An empty range reads as 0, never a division by zero.
    slider.SetMinValue(10);
    EXPECT_EQ(slider.NormalizedValue(), 0);
}

using CanvasGroupTest = UITest;

// The leaf has no group of its own, so its results come from its ancestors. Alphas multiply, 0.5 x
// 0.5 = 0.25, and one group that is not interactive blocks everything below it.
TEST_F(CanvasGroupTest, GroupsApplyToEverythingBelowThem)
{
    GameObject& outer = Element("Outer", Show(), {100, 100});
    GameObject& inner = Element("Inner", *RectTransform::Of(outer), {100, 100});
    GameObject& leaf = Element("Leaf", *RectTransform::Of(inner), {100, 100});
    auto& a = outer.AddComponent<CanvasGroup>();
    auto& b = inner.AddComponent<CanvasGroup>();
    a.SetAlpha(0.5f);
    b.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    a.SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf));
    // A disabled group counts for neither interaction nor alpha, so only the inner 0.5 remains.
    a.SetEnabled(false);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    b.SetAlpha(3);
    // Alpha above 1 is clamped, while NaN, which has no nearest valid value, is refused.
    EXPECT_EQ(b.Alpha(), 1);
    EXPECT_THROW(b.SetAlpha(std::numeric_limits<float>::quiet_NaN()), ArgumentException);
}

} // namespace
} // namespace Engine::UITest
