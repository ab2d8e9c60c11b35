/*
 * Tests how text keys become shown text, colour and font, against a small two-language table and
 * once against the table that ships with the game. The fixture opens an asset folder with one font
 * and leaves the service unmade, so a test chooses between running with a service, by calling
 * Start, and running without one. Texts built by RichText look up their key through the current
 * service instance, and a language change on that service reaches them again. Log captures check
 * which lookups warn.
 */
#include "framework/core/localization/LanguageSelector.h"
#include "framework/core/localization/LocalizationService.h"
#include "framework/core/localization/VantorRichText.h"

#include "engine/assets/FontAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/utils/ExtensionMethod.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <cstdlib>
#include <fstream>

using namespace Kelvane::Scripts::Localization;
using Kelvane::Scripts::Utilities::Extension::ExtensionMethod;

namespace {

// The note entry is a plain string beside the language objects, so loading has to cope with a
// member that is no table. Pirate has no font term; the font test therefore relies on English
// being the language in force after Start.
const char* Tables = R"({"note": "two languages",
    "English": {"Are you sure?": "Are you sure?", "Play": "Play!", "!!FONT_SETTING": "Body"},
    "Pirate": {"Are you sure?": "Arr, ye sure?", "Play": "Set sail!"}})";

class LocalizationTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // The asset is keyed Body, the same word the English font term holds, which is what lets
        // the term lead to a loadable font.
        Open(R"("Body": {"type": "font", "system": "DejaVuSans.ttf"})");
        assets = std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
    }
    void TearDown() override
    {
        // The service was built on the assets, so it goes first, and both go before the base
        // fixture closes the folder.
        service.reset();
        assets.reset();
        AssetFolderTest::TearDown();
    }

    // Makes the service current as well as returning it: from here on
    // LocalizationService::Instance() gives this object. Call it before RichText when the text
    // should be translated on creation.
    LocalizationService& Start()
    {
        service = std::make_shared<LocalizationService>(
            assets, std::make_shared<LanguageSelector>(nlohmann::json::parse(Tables), "tables"));
        return *service;
    }

    // A text carrying a VantorRichText, made as a template copy would be: the text first, then the component.
    Engine::Text& RichText(const std::string& name, const std::string& templateText)
    {
        Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>(name);
        auto& text = object.AddComponent<Engine::Text>();
        // The text has to be set before the component is added, because the component takes the
        // text it finds as its key. With the English table, Play turns into Play! as soon as the
        // component is there.
        text.SetText(templateText);
        object.AddComponent<VantorRichText>();
        return text;
    }

    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> assets;
    std::shared_ptr<LocalizationService> service;
};

} // namespace

TEST_F(LocalizationTest, TheShippedTableHasTheQuitConfirmationAndTheFont)
{
    std::ifstream in(std::string(std::getenv("LANTERNFALL_ASSETS")) + "/localization/Localization.json");
    LanguageSelector shipped(nlohmann::json::parse(in), "Localization.json");
    // Setting the language and applying it are two steps, and the lookups below come after both.
    shipped.SetLanguage(LocalizationService::DefaultLanguage);
    shipped.ApplyLanguage();
    EXPECT_EQ(shipped.Translate("Are you sure?"), "Are you sure?");
    EXPECT_EQ(shipped.Translate("Do you really want to quit?"), "Do you really want to quit?");
    EXPECT_EQ(shipped.Translate("!!FONT_SETTING"), "DejaVuSans");
    for (const char* label : {"OK", "Yes", "No"}) {
        EXPECT_TRUE(shipped.Translate(label).has_value()) << label;
    }
}

TEST_F(LocalizationTest, AKeyWithoutTextShowsTheKeyAndWarnsOncePerLookUp)
{
    LocalizationService& localization = Start();
    EXPECT_EQ(LocalizationService::Instance(), &localization);
    Engine::LogCapture log;
    EXPECT_EQ(localization.GetTextWithKey("Play"), "Play!");
    // Key and English text are identical here, so a missing entry cannot be detected by comparing
    // the result with the key.
    EXPECT_EQ(localization.GetTextWithKey("Are you sure?"), "Are you sure?");
    EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty()) << "a text equal to its key is a translation";
    EXPECT_EQ(localization.GetTextWithKey("Quit"), "Quit");
    EXPECT_EQ(localization.GetTextWithKey("Quit"), "Quit");
    EXPECT_EQ(log.Lines(Engine::LogType::Warning),
              (std::vector<std::string>{"Quit have no localization", "Quit have no localization"}));
}

TEST_F(LocalizationTest, ALanguageChangeShowsEveryLiveTextAgain)
{
    LocalizationService& localization = Start();
    Engine::Text& title = RichText("Title", "Are you sure?");
    Engine::Text& button = RichText("Button", "Play");
    EXPECT_EQ(title.GetText(), "Are you sure?");
    EXPECT_EQ(button.GetText(), "Play!");
    int changes = 0;
    auto listening = localization.OnLanguageChange().Subscribe([&] { ++changes; });

    // Going back to English later works because the component remembers its key: the Pirate text
    // "Arr, ye sure?" is not a key in either table.
    localization.ChangeLanguage("Pirate");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(title.GetText(), "Arr, ye sure?");
    EXPECT_EQ(button.GetText(), "Set sail!");

    // A text that is gone hears no more changes; the others still do.
    Engine::DestroyImmediate(button.gameObject());
    localization.ChangeLanguage("English");
    EXPECT_EQ(title.GetText(), "Are you sure?");
    EXPECT_EQ(title.GetComponent<VantorRichText>()->LastKey(), "Are you sure?");

    Engine::LogCapture log;
    // An unknown language is accepted with one warning about the table, and live texts are still
    // refreshed, now falling back to their keys.
    localization.ChangeLanguage("Klingon");
    EXPECT_EQ(log.Count("No translation table for the language 'Klingon'"), 1u);
    EXPECT_EQ(title.GetText(), "Are you sure?") << "without a table the key itself shows";
}

TEST_F(LocalizationTest, AColourAppliesUnlessItIsNoColourAtAll)
{
    Start();
    struct Case {
        Engine::Color given;
        Engine::Color shown;
    } cases[] = {
        {{0, 0, 0, 0}, {0.2f, 0.3f, 0.4f, 1}},
        {{0, 0, 0, 0.01f}, {0, 0, 0, 0.01f}},
        {{1, 0, 0, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Engine::Text& text = RichText("Label", "Play");
        text.SetColor({0.2f, 0.3f, 0.4f, 1});
        ExtensionMethod::SetTextLocalization(text, "Are you sure?", c.given);
        EXPECT_EQ(text.GetText(), "Are you sure?");
        EXPECT_EQ(text.GetColor(), c.shown) << c.given.a;
        EXPECT_EQ(text.GetComponent<VantorRichText>()->LastKey(), "Are you sure?");
        Engine::DestroyImmediate(text.gameObject());
    }
}

TEST_F(LocalizationTest, APlainTextKeepsItsTextAndWithoutAServiceKeysShowAsTheyAre)
{
    Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("Plain");
    auto& plain = object.AddComponent<Engine::Text>();
    plain.SetText("before");
    Engine::LogCapture log;
    // Without a VantorRichText the call changes nothing and logs an ordinary message naming the
    // object, not a warning.
    ExtensionMethod::SetTextLocalization(plain, "Play");
    EXPECT_EQ(plain.GetText(), "before");
    EXPECT_EQ(log.Lines(Engine::LogType::Message), (std::vector<std::string>{"Plain have no VantorTextPro"}));

    // The rest depends on Start not having been called: with no service the key is shown unchanged
    // and no missing translation is reported.
    ASSERT_EQ(LocalizationService::Instance(), nullptr);
    Engine::Text& rich = RichText("Rich", "Play");
    EXPECT_EQ(rich.GetText(), "Play");
    ExtensionMethod::SetTextLocalization(rich, "Do you really want to quit?");
    EXPECT_EQ(rich.GetText(), "Do you really want to quit?");
    EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty());
}

TEST_F(LocalizationTest, TheFontComesFromTheFontSettingTerm)
{
    Start();
    auto task = service->GetFontAsset();
    // The font loads asynchronously, so the loop has to run until the task completes before its
    // result is read.
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    std::shared_ptr<const Engine::FontAsset> font = task.GetResult();
    ASSERT_TRUE(font);
    // The font carries its asset key as its name, not the name of the font file behind it.
    EXPECT_EQ(font->name, "Body");
    EXPECT_FALSE(font->bytes.empty());
    EXPECT_EQ(assets->FiledUnder("LoadingScene"), (std::vector<std::string>{"Body"}));
}
