// The game scene played like a player plays it: the executable's containers and game scene, headless, levels made
// from level records, strokes on the touch screen at 60 frames a second. What a level's end reports, how often,
// and through which path when the network is away; what undo and a rebuild do to the boy and the coins.
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/input/Input.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/gameplay/player/PlayerController.h"
#include "game/gameplay/player/PlayerElement.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/signals/EatCoinSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/model/signals/UndoSignal.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LevelScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using GameTesting::Corridor;
using GameTesting::GameWorld;
using GameTesting::LevelScript;

class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start();
        world.DriveLevelsByHand();
        bus = world.run->Project()->Resolve<Engine::SignalBus>();
        wins = bus->SubscribeScoped<Signals::ShowWinPopupSignal>([this] { results.push_back("win"); });
        losses = bus->SubscribeScoped<Signals::ShowLosePopupSignal>([this] { results.push_back("lose"); });
    }

    // Makes `record` the current level (played at its frontier) and builds it.
    void Play(const BlueprintLocal::LevelDataRecord& record)
    {
        world.player->ClassicModeData.MaxUnlockLevel = 1;
        world.state->CurrentLevelData = std::make_shared<GameData::LevelData>(record);
        world.levels->ReGenerateLevel();
        results.clear();
    }
    // Plays one stroke through `points` on a level `width` cells wide, from frame 70 after the build, and runs
    // `frames` frames.
    void Stroke(int width, const std::vector<Engine::Vector2>& points, int frames)
    {
        LevelScript script(width);
        script.Stroke(70, points);
        Engine::Input::PlayScript(script.Script());
        GameWorld::Frames(frames);
    }
    Engine::GameObject* Boy() const
    {
        for (auto* element : Engine::GameObject::FindObjectsOfType<GamePlay::Elements::Player::PlayerElement>()) {
            if (element->IsActiveAndEnabled()) {
                return &element->gameObject();
            }
        }
        return nullptr;
    }

    GameWorld world;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::ScopedSignalSubscription wins;
    Engine::ScopedSignalSubscription losses;
    std::vector<std::string> results;
};

// A drag into a hole, over a raised thorn or into a gun's lane: one loss each, reported at once.
TEST_F(LevelPlayTest, ADragIntoAHoleAThornOrAShotLosesTheLevelOnce)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> elements;
    } cases[] = {
        {"hole", {{"player", -2}, {"hole", 1}, {"target", 2}}},
        {"thorn", {{"player", -2}, {"thorn", 1}, {"target", 2}}},
        {"projectile", {{"player", -2}, {"gun_fire_left", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(Corridor(1, 5, c.elements));
        Stroke(5, {{-2, 0}, {1.2f, 0}}, 400);
        ASSERT_EQ(results, std::vector<std::string>{"lose"});
        EXPECT_TRUE(Boy()->GetComponent<GamePlay::Elements::Player::PlayerElement>()->HasResult());
    }
}

// The win waits for the one-second effect; a thorn reached inside that second changes nothing: one result.
TEST_F(LevelPlayTest, AWinIsReportedOnceEvenWhenALossFollowsInsideTheWinEffect)
{
    Play(Corridor(1, 5, {{"player", -2}, {"target", 0}, {"hole", 1}}));
    // The lift is at frame 160; he reaches the target about 30 frames later, the effect lasts 60.
    Stroke(5, {{-2, 0}, {1.3f, 0}}, 210);
    // The boy stops at the target: push him on into the hole while the effect plays.
    ASSERT_TRUE(results.empty()) << "the win waits for its effect";
    ASSERT_TRUE(Boy()->GetComponent<GamePlay::Elements::Player::PlayerElement>()->HasResult()) << "he is at the target";
    Boy()->transform().SetPosition({1, 0, 0});
    GameWorld::Frames(200);
    EXPECT_EQ(results, std::vector<std::string>{"win"});
}

// Undo puts the boy back where he set off (after the release); twice gives the same place; a rebuild forgets it.
TEST_F(LevelPlayTest, UndoReturnsTheBoyToThePlaceSavedWhenHeSetOff)
{
    Play(Corridor(1, 5, {{"player", -2}}));
    GameWorld::Frames(10);
    bus->Fire(Signals::UndoSignal{});
    EXPECT_NEAR(Boy()->transform().Position().x, -2, 1e-4f) << "no walk yet: undo does nothing";

    Stroke(5, {{-2, 0}, {1, 0}}, 300);
    auto* controller = Boy()->GetComponent<GamePlay::Elements::Player::PlayerController>();
    ASSERT_FALSE(controller->LastPositions().empty());
    const Engine::Vector3 saved = controller->LastPositions().back();
    EXPECT_NEAR(Boy()->transform().Position().x, 1, 0.05f);
    EXPECT_LT(saved.x, -1.5f) << "saved near where he set off";
    for (int i = 0; i < 2; ++i) {
        bus->Fire(Signals::UndoSignal{});
        GameWorld::Frame();
        EXPECT_NEAR(Engine::Vector3::Distance(Boy()->transform().Position(), saved), 0, 1e-4f);
    }
    world.levels->ReGenerateLevel();
    GameWorld::Frame();
    EXPECT_TRUE(Boy()->GetComponent<GamePlay::Elements::Player::PlayerController>()->LastPositions().empty());
}

// Coins picked up count for the level they were picked up in: a rebuild starts from none.
TEST_F(LevelPlayTest, CoinsCollectedAreClearedWhenALevelIsBuilt)
{
    Play(Corridor(1, 5, {{"player", -2}, {"coin", -1}, {"coin", 0}}));
    int eaten = 0;
    auto coins = bus->SubscribeScoped<Signals::EatCoinSignal>([&] { ++eaten; });
    const int balance = world.player->CoinArchived;
    Stroke(5, {{-2, 0}, {0.5f, 0}}, 300);
    EXPECT_EQ(eaten, 2);
    EXPECT_EQ(world.state->CoinCollected,
              2 * world.run->Project()->Resolve<BlueprintLocal::MiscParamBlueprint>()->CollectCoinToAdd);
    EXPECT_EQ(world.player->CoinArchived, balance + 2);
    world.levels->ReGenerateLevel();
    EXPECT_EQ(world.state->CoinCollected, 0);
}

// Offline at the end of a level: the check-connection popup opens and nothing is reported; reload (tapped twice)
// waits for the network, closes the popup and reports the result once.
TEST_F(LevelPlayTest, OfflineTheResultWaitsForTheCheckConnectionPopupsReload)
{
    Play(Corridor(1, 5, {{"player", -2}, {"hole", 0}}));
    Engine::Reachability::SetOverride(false);
    Stroke(5, {{-2, 0}, {0, 0}}, 300);
    EXPECT_TRUE(results.empty());
    auto screens = world.run->Project()->Resolve<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>();
    std::shared_ptr<UI::PopUp::CheckConnectPopupPresenter> popup;
    GameWorld::FramesUntil([&] {
        popup =
            std::dynamic_pointer_cast<UI::PopUp::CheckConnectPopupPresenter>(screens->CurrentActiveScreen().Value());
        return popup != nullptr && popup->View;
    });
    ASSERT_NE(popup, nullptr) << "the check-connection popup is on top";
    EXPECT_TRUE(results.empty());
    Engine::Button* reload = popup->View->ReloadBtn();
    reload->Press();
    reload->Press();
    GameWorld::Frames(30);
    EXPECT_TRUE(popup->View->LoadingObj()->ActiveSelf()) << "the spinner turns while the network is away";
    EXPECT_TRUE(results.empty());
    Engine::Reachability::SetOverride(true);
    GameWorld::FramesUntil([&] { return !results.empty(); }, 5);
    GameWorld::Frames(60);
    EXPECT_EQ(results, std::vector<std::string>{"lose"});
    EXPECT_FALSE(
        std::dynamic_pointer_cast<UI::PopUp::CheckConnectPopupPresenter>(screens->CurrentActiveScreen().Value()))
        << "the popup closed";
}

// A night level and a day level drawn in the equipped theme: the cells and walls, the elements, the boy and the
// target (frames saved under the test's build folder, shots/).
TEST(LevelPlayShotsTest, ANightLevelAndADayLevelShowTheirCellsElementsBoyAndTarget)
{
    std::filesystem::create_directories(APP_SHOTS_DIR);
    // The first day level and the first night level of the shipped table.
    std::vector<int> levels;
    {
        GameWorld tables;
        tables.Start();
        auto classic = tables.run->Project()->Resolve<BlueprintLocal::ClassicLevelDataBlueprint>();
        for (bool night : {false, true}) {
            for (const auto& [id, record] : *classic) {
                if (record.IsNight == night) {
                    levels.push_back(id);
                    break;
                }
            }
        }
    }
    ASSERT_EQ(levels.size(), 2u);
    for (int level : levels) {
        GameWorld world(GameWorld::Options{true, level});
        world.Start();
        world.DriveLevelsByHand();
        world.Build(level);
        GameWorld::Frames(90);
        const std::string path = std::string(APP_SHOTS_DIR) + "/level_" + std::to_string(level) + ".png";
        world.SaveScreenshot(path);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(world.state->CurrentLevelData->IsNight, level == levels.back());
    }
}

} // namespace
