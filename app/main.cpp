// The lanternfall executable: parses the launch options, opens the portrait window (or, with --headless or
// without a display, draws in memory with the software renderer), runs the frame loop at the target frame rate
// and shuts the engine down in order. Until the game's own scenes exist it shows the demo level.
#include "app/DemoLevel.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/SceneInstance.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/SqlitePreferenceStore.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace Engine;

constexpr const char* WindowTitle = "Lanternfall";

// What the executable shows until the game's own scenes exist: the demo scene (camera, night light,
// background), its level of walled cells from the "tilemap_1" atlas with the boy, the target, a few elements
// and their lights, and the gameplay music. The loads are forced, so the first frame shows it all.
void StartDemo(AssetSystem& assets)
{
    auto scene = assets.LoadSceneAsync("DemoScene");
    if (!scene.WaitForCompletion()) {
        throw InvalidOperationException("The demo scene did not load: " + scene.ExceptionMessage());
    }
    auto level = assets.LoadAssetAsync<nlohmann::json>("demo_level");
    if (!level.WaitForCompletion()) {
        throw InvalidOperationException("The demo level did not load: " + level.ExceptionMessage());
    }
    GameObject* root = GameObject::Find("Level");
    if (root == nullptr) {
        throw InvalidOperationException("The demo scene has no \"Level\" object");
    }
    Lanternfall::App::DemoLevel::Build(assets, *level.Result(), root->transform());

    auto music = assets.LoadAssetAsync<AudioClip>("gameplay1");
    if (auto clip = music.WaitForCompletion()) {
        Music::Play(clip, true);
    }
}

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// A portrait window scaled to fit the screen: the logical 1080 x 1920 at the largest whole-pixel size that
// fits 90% of the display's usable height. Null when SDL cannot open one.
std::unique_ptr<RenderDevice> OpenWindow()
{
    int height = RenderDevice::DefaultScreenHeight / 2;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            height = std::min(RenderDevice::DefaultScreenHeight, usable.h * 9 / 10);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    int width = height * RenderDevice::DefaultScreenWidth / RenderDevice::DefaultScreenHeight;
    try {
        return RenderDevice::CreateWindowed(WindowTitle, width, height);
    } catch (const Exception& e) {
        Log::Warning(std::string("[App] No window (") + e.what() + "); drawing in memory instead");
        return nullptr;
    }
}

int Run(const LaunchOptions& options)
{
    if (options.DataDir) {
        Paths::SetDataFolder(*options.DataDir);
    }
    Log::SetFile(Paths::LogFilePath());
    Log::Message(std::string("Lanternfall ") + std::string(Application::Version()));
    Random::InitState(options.Seed ? *options.Seed : std::random_device{}());
    Application::InstallSignalHandlers();
    Application::SetTargetFrameRate(60);

    SqlitePreferenceStore preferences(Paths::PreferencesFilePath());
    auto savePreferences = Application::AddQuitCallback([&preferences] { preferences.Save(); });

    bool headless = options.Headless || !HasDisplay();
    if (headless && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        // No window, no sound: the mixer runs on SDL's silent driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<RenderDevice> device = headless ? nullptr : OpenWindow();
    headless = device == nullptr;
    if (headless) {
        // Frames in memory are drawn at half the logical size: plenty to look at, and a quarter of the pixels.
        device = RenderDevice::CreateHeadless(RenderDevice::DefaultScreenWidth / 2,
                                              RenderDevice::DefaultScreenHeight / 2);
    }
    Device::SetScreenSize(device->ScreenWidth(), device->ScreenHeight());
    int framesRun = 0;
    {
        SceneRenderer renderer(*device);
        RegisterRenderComponents();
        RegisterAudioComponentTypes();
        Input::Install();
        if (options.InputScript) {
            Input::PlayScript(InputScript::LoadFile(*options.InputScript));
        }

        std::string assetsFolder = Paths::AssetsFolder();
        if (assetsFolder.empty()) {
            throw IOException("No assets folder: set LANTERNFALL_ASSETS or run from the build tree");
        }
        AssetSystem assets(assetsFolder);
        // Leaving the block (at the end or on an error), tasks end without resuming, sound stops and the
        // scenes' objects are destroyed while the assets they draw are still there; then the asset system and
        // the renderer go.
        struct SceneTeardown {
            ~SceneTeardown()
            {
                TaskScheduler::Main().CancelAll();
                Music::Stop();
                Input::StopScript();
                SceneManager::Reset();
            }
        } teardown;
        StartDemo(assets);

        // A headless run of a given number of frames runs them as fast as it can, each one frame long;
        // otherwise frames are paced to the target frame rate and last as long as they really did.
        bool paced = !(headless && options.Frames);
        using Clock = std::chrono::steady_clock;
        auto previous = Clock::now();
        while (!Application::IsQuitRequested() && !(options.Frames && framesRun >= *options.Frames)) {
            if (!headless) {
                WindowEvents::Pump();
                RenderDevice::WindowMapping m = device->GetWindowMapping();
                Input::SetScreenMapping({m.windowSize, m.viewportOrigin, m.scale});
            }
            auto period = std::chrono::duration<double>(1.0 / Application::TargetFrameRate());
            double delta = period.count();
            if (paced) {
                auto now = Clock::now();
                delta = std::chrono::duration<double>(now - previous).count();
                previous = now;
            }
            FrameLoop::Main().Step(delta);
            ++framesRun;
            if (paced) {
                std::this_thread::sleep_until(previous + std::chrono::duration_cast<Clock::duration>(period));
            }
        }

        if (options.Screenshot) {
            if (framesRun == 0) {
                renderer.RenderFrame();
            }
            device->SaveFramePng(*options.Screenshot);
            Log::Message("[App] Saved the last frame to " + *options.Screenshot);
        }
        Application::RunQuitCallbacks();
    }
    AudioDevice::Close();
    device.reset();
    WindowEvents::Shutdown();
    Log::Message("[App] Ran " + std::to_string(framesRun) + " frames");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    LaunchOptions options;
    try {
        options = LaunchOptions::Parse(argc, argv);
    } catch (const ArgumentException& e) {
        std::cerr << "lanternfall: " << e.what() << "\n\n" << LaunchOptions::Usage() << "\n";
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        Log::Exception(e);
        Application::RunQuitCallbacks();
        return 1;
    }
}
