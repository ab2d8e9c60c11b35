// The older stand-alone popup kit: popups shown and hidden by activation, the settings switches kept in the
// preference file across a restart, the dotted loading text and its bar, and the bar's glow.
#include "game/ui/popupkit/BasePopup.h"
#include "game/ui/popupkit/LoadingController.h"
#include "game/ui/popupkit/NeoCircleBar.h"
#include "game/ui/popupkit/PopupKitComponentTypes.h"
#include "game/ui/popupkit/PopupSetting.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Builds small popup, loading and glow objects by hand, sets their public fields, then steps time
// and checks the objects' state. Fields and handles are filled in before the step or the Show call
// that uses them. The settings tests add a preference file in a temporary folder and pass from one
// popup to the next only through that file, which is how a restart is imitated. Scene objects live
// in shared engine state, so the fixture clears them before and after a test.
class PopupKitTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        // The component types are registered before a test adds such components to its objects.
        Engine::RegisterUIComponents();
        RegisterPopupKitComponentTypes();
    }
    void TearDown() override
    {
        // Objects are cleared before the base class takes down the async support, the reverse of
        // the order in SetUp.
        Engine::SceneManager::Reset();
        AsyncTest::TearDown();
    }

    // Makes an object with an image and a button together; the settings tests later fetch that
    // image from the button's object to use as the switch's picture.
    static Engine::Button& NewButton(const char* name, Engine::Transform& parent)
    {
        Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>(name, &parent);
        object.AddComponent<Engine::UIImage>();
        return object.AddComponent<Engine::Button>();
    }
};

// --- BasePopup

TEST_F(PopupKitTest, APopupShowsAndHidesByItsFlags)
{
    struct Case {
        const char* name;
        bool isScale;
        bool isMove;
        Engine::Vector3 start;
        bool shows;
        Engine::Vector2 positionAfterHide;
    };
    // With neither flag set, Show and Hide leave the object as it is and don't run their
    // callbacks. A move popup returns to its start position on Hide, here {100, 50}, but a start
    // of zero counts as not set and leaves the popup at {7, 7}.
    const Case cases[] = {
        {"neither", false, false, {100, 50, 0}, false, {7, 7}},
        {"scale", true, false, {100, 50, 0}, true, {7, 7}},
        {"move", false, true, {100, 50, 0}, true, {100, 50}},
        {"move from the zero position", false, true, {0, 0, 0}, true, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("Popup");
        auto& rect = *Engine::RectTransform::Of(object);
        // A position that matches none of the start values, so the check after Hide can tell a
        // popup that was moved from one left alone.
        rect.SetAnchoredPosition({7, 7});
        auto& popup = object.AddComponent<BasePopup>();
        popup.rtPopup = Engine::Handle<Engine::RectTransform>(rect);
        popup.isScale = c.isScale;
        popup.isMove = c.isMove;
        popup.posMoveStart = c.start;
        object.SetActive(false);

        int shown = 0;
        popup.Show([&] { ++shown; });
        EXPECT_EQ(object.ActiveSelf(), c.shows);
        EXPECT_EQ(shown, c.shows ? 1 : 0);

        // Makes the object active whatever Show did, so that Hide starts from the same state in
        // the case that never showed.
        object.SetActive(true);
        bool activeInCallback = false;
        int hidden = 0;
        popup.Hide([&] {
            ++hidden;
            activeInCallback = object.ActiveSelf();
        });
        EXPECT_EQ(object.ActiveSelf(), !c.shows) << "hidden by a popup that shows";
        EXPECT_EQ(hidden, c.shows ? 1 : 0);
        // When Hide does nothing the flag keeps its initial false, which equals c.shows in that
        // case too.
        EXPECT_EQ(activeInCallback, c.shows) << "the callback runs before the object goes";
        EXPECT_EQ(rect.AnchoredPosition(), c.positionAfterHide);
        // Removed at once, so the next case's popup of the same name starts in an empty scene.
        Engine::DestroyImmediate(object);
    }
}

TEST_F(PopupKitTest, TheExitButtonHidesThePopup)
{
    Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("Popup");
    // Kept inactive until Show, so the flag and the exit button are in place before the popup
    // becomes active.
    object.SetActive(false);
    auto& popup = object.AddComponent<BasePopup>();
    popup.isScale = true;
    Engine::Button& exit = NewButton("Exit", object.transform());
    popup.btnExit = Engine::Handle<Engine::Button>(exit);
    popup.Show();
    exit.Press();
    EXPECT_FALSE(object.ActiveSelf());
}

// --- PopupSetting

class PopupSettingTest : public PopupKitTest {
protected:
    void SetUp() override
    {
        PopupKitTest::SetUp();
        // The process id keeps test runs at the same time out of each other's folders. Ids are
        // reused, so a folder left by an earlier run is removed before a new one is made.
        folder = std::filesystem::temp_directory_path() / ("lanternfall-popupkit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The scene goes first, so the popups are gone before the folder with their preference
        // file is deleted.
        PopupKitTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // A settings popup over `store`, started as its scene would start it.
    PopupSetting& Make(std::shared_ptr<Engine::PreferenceStore> store)
    {
        Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("PopupSetting");
        auto& popup = object.AddComponent<PopupSetting>();
        popup.isScale = true;
        // Pairs each button handle with its image handle by address, so the loop can fill the
        // popup's own fields.
        std::pair<Engine::Handle<Engine::Button>*, Engine::Handle<Engine::UIImage>*> switches[] = {
            {&popup.music, &popup.imgMusic}, {&popup.sound, &popup.imgSound}, {&popup.vibrate, &popup.imgVibrate}};
        for (auto [button, image] : switches) {
            Engine::Button& made = NewButton("Switch", object.transform());
            *button = Engine::Handle<Engine::Button>(made);
            *image = Engine::Handle<Engine::UIImage>(*made.gameObject().GetComponent<Engine::UIImage>());
        }
        // The order matters: the first sprite is shown for off and the second for on.
        popup.spriteMusic = popup.spriteSound = popup.spriteVibrate = {off, on};
        // The store has to be handed over before the step, which starts the popup and lets it read
        // the saved values.
        popup.Init(std::move(store));
        Step();
        return popup;
    }
    // Each call opens the file anew, so a value read through it comes from what was saved and not
    // from the popup's memory.
    std::shared_ptr<Engine::SqlitePreferenceStore> Store() const
    {
        return std::make_shared<Engine::SqlitePreferenceStore>((folder / "preferences.db").string());
    }

    std::filesystem::path folder;
    // Both popups of the restart test share these sprites, and the checks compare pointers, not
    // names.
    std::shared_ptr<Engine::Sprite> off = std::make_shared<Engine::Sprite>("off", nullptr, Engine::Rect{0, 0, 1, 1});
    std::shared_ptr<Engine::Sprite> on = std::make_shared<Engine::Sprite>("on", nullptr, Engine::Rect{0, 0, 1, 1});
};

TEST_F(PopupSettingTest, TheSwitchesAreOnWithoutValuesAndEveryToggleIsKeptAcrossARestart)
{
    {
        PopupSetting& popup = Make(Store());
        EXPECT_TRUE(popup.isSound && popup.isMusic && popup.isVibrate);
        EXPECT_EQ(popup.imgSound->GetSprite(), on);
        popup.sound->Press();
        EXPECT_FALSE(popup.isSound);
        EXPECT_EQ(popup.imgSound->GetSprite(), off);
        EXPECT_EQ(Store()->GetString("SOUND"), "OFF") << "saved at once";
        // Two presses cancel out, so ON must be written explicitly over the OFF of the first
        // press.
        popup.vibrate->Press();
        popup.vibrate->Press();
        EXPECT_EQ(Store()->GetString("VIBRATE"), "ON");
    }
    // Destroys the first popup, so the second one can learn the sound setting only from the file.
    // The reference to the first popup is already out of scope.
    Engine::SceneManager::Reset();

    PopupSetting& again = Make(Store());
    EXPECT_FALSE(again.isSound);
    EXPECT_EQ(again.imgSound->GetSprite(), off);
    // Music was never toggled, so it has no saved value and falls back to on.
    EXPECT_TRUE(again.isMusic);
    EXPECT_TRUE(again.isVibrate);
    EXPECT_EQ(again.imgVibrate->GetSprite(), on);
}

TEST_F(PopupSettingTest, AValueOfTheWrongFormReadsAsOn)
{
    auto store = Store();
    // The stored words are matched exactly: lower-case "on" is not a known value, so it is logged
    // and read as on. The integer 0 under VIBRATE isn't taken as off either; only the text OFF
    // switches a setting off.
    store->SetString("MUSIC", "on");
    store->SetInt("VIBRATE", 0);
    store->SetString("SOUND", "OFF");
    Engine::LogCapture log;
    PopupSetting& popup = Make(store);
    EXPECT_TRUE(popup.isMusic);
    EXPECT_TRUE(popup.isVibrate);
    EXPECT_FALSE(popup.isSound);
    EXPECT_EQ(log.Count("\"MUSIC\" holds \"on\""), 1u);
    popup.music->Press();
    EXPECT_EQ(store->GetString("MUSIC"), "OFF") << "the next toggle writes a proper value";
}

// --- LoadingController

TEST_F(PopupKitTest, TheLoadingTextCountsItsDotsWhileTheBarFills)
{
    Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("Loading");
    auto& text =
        Engine::GameObject::Create<Engine::RectTransform>("Text", &object.transform()).AddComponent<Engine::Text>();
    auto& bar =
        Engine::GameObject::Create<Engine::RectTransform>("Bar", &object.transform()).AddComponent<Engine::UIImage>();
    bar.SetFillAmount(0);
    auto& loading = object.AddComponent<LoadingController>();
    loading.txtLoading = Engine::Handle<Engine::Text>(text);
    loading.imgProcess = Engine::Handle<Engine::UIImage>(bar);
    loading.timeLoad = 1; // set back to 0.25 when the text starts

    // Capturing starts before the first step, so messages from the start of the loading are
    // counted too.
    Engine::LogCapture log;
    Step(); // the start
    const char* texts[] = {"Loading.", "Loading..", "Loading...", "Loading", "Loading.", "Loading..", "Loading..."};
    std::vector<std::string> seen{text.GetText()};
    std::vector<float> fills;
    for (int frame = 1; frame <= 120; ++frame) {
        Step();
        // Only changes are recorded, so the expected list is the text after the start followed by
        // six changes. The exact comparison also rules out a further change within the 120 frames.
        if (seen.back() != text.GetText()) {
            seen.push_back(text.GetText());
        }
        // Fifteen frames make 0.25 s, so 120 frames give eight samples over 2 s.
        if (frame % 15 == 0) {
            fills.push_back(bar.FillAmount());
        }
    }
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(texts), std::end(texts)));
    EXPECT_FLOAT_EQ(loading.timeLoad, 0.25f);
    // At 0.25, 0.5, ... 2 s: nothing before 0.1 s, then the seconds since, full from 1.1 s.
    ASSERT_EQ(fills.size(), 8u);
    // The first sample is 0.25 - 0.1 = 0.15 and the fourth 1.0 - 0.1 = 0.9. The fifth would be
    // 1.15 and is held at 1. The tolerance of 0.02 leaves room for about one frame, which is 1/60
    // s.
    EXPECT_NEAR(fills[0], 0.15f, 0.02f);
    EXPECT_NEAR(fills[1], 0.4f, 0.02f);
    EXPECT_NEAR(fills[3], 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(fills[4], 1.0f);
    EXPECT_FLOAT_EQ(fills[7], 1.0f);
    // The test has no asset system, so the attempt to load the scene shows as this message, and a
    // count of one means it was tried once.
    EXPECT_EQ(log.Count("no asset system to load the scene \"Test\""), 1u) << "the scene load comes last";
}

// --- NeoCircleBar

TEST_F(PopupKitTest, TheGlowShowsOverTheLastQuarterOfTheBar)
{
    Engine::GameObject& object = Engine::GameObject::Create<Engine::RectTransform>("Glow");
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    auto& glow = object.AddComponent<NeoCircleBar>();
    glow.warmLight = Engine::Handle<Engine::CanvasGroup>(group);
    // The alpha is the part of the last quarter already filled: (0.875 - 0.75) / 0.25 = 0.5. At
    // 0.75 it is still 0, and at 0 it stays at 0 instead of going negative.
    const std::pair<float, float> cases[] = {{0, 0}, {0.75f, 0}, {0.875f, 0.5f}, {1, 1}};
    for (auto [value, alpha] : cases) {
        glow.barValue = value;
        Step(2); // a physics step
        EXPECT_FLOAT_EQ(group.Alpha(), alpha) << value;
    }
}

} // namespace
