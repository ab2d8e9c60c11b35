#pragma once

// The level run's game scene wired as the game scene manager wires it, for the scripted runs of the result
// screens until the game scene's own installer and manager exist: the game screen opened over the level, and
// each level's first result turned into the win or the lose popup after the interstitial's chance and a 0.25 s
// pause, the gift levels brought up to date before a win popup. The services the screens take and the level run
// lacks (the advert manager with its app-open launcher, the scene director of the home button) are bound in a
// child of the scene's container, which builds the screens. The rate popup and the gift and offer follow-ups
// are not part of it: the popups' models carry no follow-up. No gtest in here.

#include "engine/async/Awaitables.h"
#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"
#include "engine/sdk/SdkStandInSettings.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"
#include "game/ui/componenttypes/UiComponentTypes.h"
#include "game/ui/gamescreen/GameScreenPresenter.h"
#include "game/ui/losepopup/LosePopupPresenter.h"
#include "game/ui/winpopup/WinPopupPresenter.h"
#include "tests/support/LevelRunWorld.h"

#include <memory>

namespace GameTesting {

class GameSceneFlow {
public:
    static constexpr double DelayShowPopup = 0.25;

    // Call before the world starts: the screens' view types.
    static void RegisterViews() { UI::RegisterUiComponentTypes(); }

    // Over a started world whose level run no longer drives the levels (DriveLevelsByHand); opens the game screen.
    explicit GameSceneFlow(LevelRunWorld& world) : world(world)
    {
        auto project = world.run->Project();
        container = world.run->Scene()->CreateSubContainer();
        container->Bind<Systems::ILevelSystem>().FromInstance(world.levels).AsSingle();
        Engine::AppOpenSdkSettings appOpen = project->Resolve<Engine::SdkStandInSettings>()->appOpenSdk;
        appOpen.fillRate = 0; // no launch advert over the runs
        container->Bind<Engine::IAppOpenAdSdk>()
            .FromInstance(std::make_shared<Engine::LocalAppOpenAdSdk>(appOpen))
            .AsSingle();
        auto launcher = world.assets->LoadAssetAsync<Engine::ObjectTemplate>("AppOpenAdLauncher").WaitForCompletion();
        container->Bind<Publishing::AppOpenAdLauncher>().FromComponentInNewPrefab(launcher).AsSingle().NonLazy();
        container->BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
        container->Bind<Managers::CasualSceneDirector>().AsSingle();
        container->Start();
        bus = project->Resolve<Engine::SignalBus>();
        screens = project->Resolve<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>();
        ads = container->Resolve<Publishing::AdsManager>();
        screens->SetInstantiator(container);

        // The loading bar is full: the game screen, the capping clock, the end of a level.
        gameScreen = Await(screens->OpenScreen<UI::Screen::GameScreenPresenter>());
        bus->Fire(Signals::SetLastTimeShowInterSignal{});
        win = bus->SubscribeScoped<Signals::ShowWinPopupSignal>([this] { ShowWinPopup(lifetime.Token()).Forget(); });
        lose = bus->SubscribeScoped<Signals::ShowLosePopupSignal>([this] { ShowLosePopup(lifetime.Token()).Forget(); });
    }
    ~GameSceneFlow()
    {
        win.Reset();
        lose.Reset();
        lifetime.End();
    }
    GameSceneFlow(const GameSceneFlow&) = delete;
    GameSceneFlow& operator=(const GameSceneFlow&) = delete;

    // The popup of class T once it is on top with its view, within `seconds` of frames.
    template <class T> std::shared_ptr<T> WaitForTop(double seconds = 10)
    {
        std::shared_ptr<T> top;
        LevelRunWorld::FramesUntil(
            [&] {
                top = std::dynamic_pointer_cast<T>(screens->CurrentActiveScreen().Value());
                return top != nullptr && top->View;
            },
            seconds);
        LevelRunWorld::Frames(25); // its intro
        return top;
    }

    LevelRunWorld& world;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens;
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<UI::Screen::GameScreenPresenter> gameScreen;
    int wins = 0;
    int losses = 0;

private:
    template <class T> T Await(Engine::Task<T> task)
    {
        LevelRunWorld::FramesUntil([&] { return task.IsCompleted(); });
        return task.GetResult();
    }

    Engine::Task<void> ShowWinPopup(Engine::LifetimeToken owner)
    {
        co_await Engine::BindLifetime(owner);
        if (world.state->IsLevelCompleted) {
            co_return;
        }
        world.state->IsLevelCompleted = true;
        ++wins;
        ads->ShowInterstitialAds();
        co_await Engine::Delay(DelayShowPopup);
        world.state->GetLastLevelContainGift();
        world.state->NearestAheadLevelContainGift();
        auto open = screens->OpenScreen<UI::Popup::WinPopupPresenter>(std::make_shared<UI::Popup::WinModel>());
        co_await open;
    }

    Engine::Task<void> ShowLosePopup(Engine::LifetimeToken owner)
    {
        co_await Engine::BindLifetime(owner);
        if (world.state->IsLevelCompleted) {
            co_return;
        }
        world.state->IsLevelCompleted = true;
        ++losses;
        ads->ShowInterstitialAds();
        co_await Engine::Delay(DelayShowPopup);
        auto open = screens->OpenScreen<UI::Popup::LosePopupPresenter>(std::make_shared<UI::Popup::LosePopupModel>());
        co_await open;
    }

    Engine::ScopedSignalSubscription win;
    Engine::ScopedSignalSubscription lose;
    Engine::Lifetime lifetime;
};

} // namespace GameTesting
