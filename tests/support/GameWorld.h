#pragma once

// The executable's game run in-process, headless: the shipped assets, a fresh data folder, a preference store in
// memory, the simulated audio device, the logical 1080 x 1920 screen, the network reachable unless a test says
// otherwise, and the game (app/GameApp) with its project container, started on a first launch: the loading
// scene hands over to the game scene, whose level is then on screen. Optionally it draws in memory, for
// screenshots. Frames are 1/60 s, as the executable runs them. No gtest in here, so the benchmarks
// use it too. Link lanternfall_app and engine_render, engine_ui, engine_input, engine_audio, engine_storage.

#include "app/GameApp.h"
#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Reachability.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/UIRenderPass.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/SceneName.h"
#include "game/startup/GameSceneManager.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace GameTesting {

class GameWorld {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    struct Options {
        // Draws every frame in memory at half the logical size (for SaveFramePng).
        bool draw = false;
        // The player's frontier before the run starts (the run builds the level there first).
        int maxUnlockLevel = 1;
    };

    GameWorld() : GameWorld(Options{}) {}
    explicit GameWorld(Options options)
    {
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().Reset();
        Engine::Application::ResetForTests();
        Engine::Input::ResetForTests();
        Engine::Input::Install();
        Engine::Reachability::SetOverride(true);
        // The scene director's scene name outlives a run: start each one from the first scene's.
        Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = "LoadingScene";
        static std::atomic<int> counter{0};
        dataFolder = std::filesystem::temp_directory_path() /
                     ("lanternfall-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        Engine::Paths::SetDataFolder(dataFolder.string());
        Engine::AudioDevice::OpenSimulated();
        if (options.draw) {
            device = Engine::RenderDevice::CreateHeadless(Engine::RenderDevice::DefaultScreenWidth / 2,
                                                          Engine::RenderDevice::DefaultScreenHeight / 2);
            renderer = std::make_unique<Engine::SceneRenderer>(*device);
            uiPass = std::make_unique<Engine::UIRenderPass>(*renderer);
        }
        Engine::Device::SetScreenSize(Engine::RenderDevice::DefaultScreenWidth,
                                      Engine::RenderDevice::DefaultScreenHeight);
        const char* env = std::getenv("LANTERNFALL_ASSETS");
        assets = std::make_unique<Engine::AssetSystem>(env != nullptr ? env : LANTERNFALL_SOURCE_ASSETS);
        run = std::make_unique<Lanternfall::App::GameApp>(*assets, *preferences);
        maxUnlockLevel = options.maxUnlockLevel;
    }

    ~GameWorld()
    {
        Engine::TaskScheduler::Main().CancelAll();
        Engine::Music::Stop();
        Engine::Input::StopScript();
        run->Stop();
        Engine::SceneManager::Reset();
        run.reset();
        Engine::FrameLoop::Main().RunFrames(2);
        uiPass.reset();
        renderer.reset();
        assets.reset();
        device.reset();
        Engine::AudioDevice::Close();
        Engine::Reachability::SetOverride(std::nullopt);
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Starts the game as on a first launch and runs frames until the game scene's level is on screen (the logo
    // loading, the tables, the game loading): the level at the frontier is built. Every game template is loaded
    // into the asset cache first (forced), so what a frame asks for is there in that frame however fast the frames
    // run. InvalidOperationException when the game scene is not reached.
    void Start()
    {
        Launch();
        const bool playing = FramesUntil(
            [this] {
                auto scene = Scene();
                if (!scene || !scene->IsStarted()) {
                    return false;
                }
                sceneManager = scene->Resolve<Managers::GameSceneManager>();
                return sceneManager->IsPlaying();
            },
            30);
        if (!playing) {
            throw Engine::InvalidOperationException("The game scene was not reached");
        }
        levels = Scene()->Resolve<Systems::LevelSystem>();
        if (player->ClassicModeData.MaxUnlockLevel != maxUnlockLevel) {
            player->ClassicModeData.MaxUnlockLevel = maxUnlockLevel;
            state->UpdateToMaxLevelUnlock();
            levels->ReGenerateLevel();
        }
    }

    // Starts the game (the loading scene is loaded and its sequence runs on the frames that follow), with the game
    // templates in the asset cache.
    void Launch()
    {
        run->Start();
        auto cache = run->Project()->Resolve<Kelvane::Scripts::Assets::IGameAssets>();
        for (const std::string& key : assets->Catalog().KeysWithLabel("game")) {
            if (assets->Catalog().Find(key)->type == Engine::AssetType::Template) {
                cache->LoadAssetAsync<Engine::ObjectTemplate>(key, false, "").WaitForCompletion();
            }
        }
        player = run->Project()->Resolve<GameData::UserLocalData>();
        state = run->Project()->Resolve<GameData::GameState>();
    }

    // The game scene's container.
    static std::shared_ptr<Engine::DiContainer> Scene()
    {
        return Lanternfall::App::GameApp::Scene(Managers::SceneName::GameScene);
    }

    // Takes the game scene manager's sequences after a level off, so a test drives the levels itself.
    void DriveLevelsByHand() { sceneManager->Dispose(); }

    // Makes the classic level `levelID` (or the bonus level after it) current, played at the frontier, and builds it.
    void Build(int levelID, bool bonus = false)
    {
        player->ClassicModeData.MaxUnlockLevel = levelID;
        state->UpdateOpenClassicLevel(levelID);
        if (bonus) {
            state->OnNextLevel();
        }
        levels->ReGenerateLevel();
    }

    static void Frame() { Engine::FrameLoop::Main().Step(FrameSeconds); }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Runs frames (a millisecond apart, for what loads on loading threads) until `done` or `seconds` have passed;
    // gives `done()`.
    template <class F> static bool FramesUntil(F done, double seconds = 10)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void SaveScreenshot(const std::string& path)
    {
        renderer->DrawNextFrame();
        Frame();
        device->SaveFramePng(path);
    }

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    std::unique_ptr<Engine::UIRenderPass> uiPass;
    std::unique_ptr<Engine::AssetSystem> assets;
    std::shared_ptr<Engine::MemoryPreferenceStore> preferences = std::make_shared<Engine::MemoryPreferenceStore>();
    std::unique_ptr<Lanternfall::App::GameApp> run;
    std::shared_ptr<GameData::UserLocalData> player;
    std::shared_ptr<GameData::GameState> state;
    std::shared_ptr<Systems::LevelSystem> levels;
    std::shared_ptr<Managers::GameSceneManager> sceneManager;
    int maxUnlockLevel = 1;
};

} // namespace GameTesting
