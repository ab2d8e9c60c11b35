#pragma once

// The game's screens (GameScreens.h) for gtest, with the publishing services over the stand-in SDKs of the
// publishing tests (scripted adverts, recording analytics, the network reachable).

#include "tests/game/publishing/PublishingTestSupport.h"
#include "tests/game/ui/GameScreens.h"

#include <cstdlib>

namespace GameScreensTesting {

class GameScreensTest : public PublishingTesting::PublishingTest {
protected:
    void TearDown() override
    {
        stage.reset();
        screens.reset();
        PublishingTest::TearDown();
    }

    // Makes the stage with the tables set so far (see GameScreens::MakeStage) and lets the advert stand-ins load.
    void Build(const std::string& placedViews, std::function<void(Engine::DiContainer&)> registerScreens,
               bool draw = false)
    {
        screens->classic = classic;
        screens->decorations = decorations;
        screens->sdks = {mediation, appOpenSdk, analyticsSdk, attributionSdk, measurementSdk, settings, remoteConfig};
        stage = screens->MakeStage(std::getenv("LANTERNFALL_ASSETS"), placedViews, std::move(registerScreens), draw);
        player = stage->project->Resolve<GameData::UserLocalData>();
        gameState = stage->project->Resolve<GameData::GameState>();
        ads = stage->project->Resolve<Publishing::AdsManager>();
        audio = stage->project->Resolve<::Managers::AudioManager>();
    }

    // The record as the local data store writes it on pause and quit.
    nlohmann::json SavedPlayer()
    {
        stage->project->Resolve<Kelvane::Scripts::LocalData::HandleLocalDataServices>()->StoreAllToLocal();
        auto store = stage->project->Resolve<Engine::PreferenceStore>();
        return nlohmann::json::parse(store->GetString("LD-UserLocalData"));
    }

    // A drag of the finger from `from` to `to` over `frames` frames (one move a frame), then the release.
    void Swipe(Engine::Vector2 from, Engine::Vector2 to, int frames)
    {
        Engine::Input::QueueFingerDown(0, from);
        stage->Step();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Engine::Input::QueueFingerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            stage->Step();
        }
        Engine::Input::QueueFingerUp(0, to);
        stage->Step();
    }
    void Tap(Engine::Component& target) { stage->Tap(target.gameObject()); }

    // Saves the frame as a PNG under the test's build folder (the stage draws).
    void Shoot(const std::string& name)
    {
        ASSERT_TRUE(stage->device) << "built without drawing";
        stage->Step();
        stage->device->SaveFramePng(name + ".png");
    }

    std::unique_ptr<GameScreens> screens = std::make_unique<GameScreens>();
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic = screens->classic;
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations = screens->decorations;
    std::unique_ptr<ScreenFlowTests::HeadlessStage> stage;
    std::shared_ptr<GameData::UserLocalData> player;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<::Managers::AudioManager> audio;
};

} // namespace GameScreensTesting
