// The lanternfall executable: reads the launch options (engine/platform's LaunchOptions: --help, the checks of
// the files they name, headless without a display), opens the portrait window (or, with --headless or without
// a display, draws in memory with the software renderer), starts the engine's modules (their component
// types, the physics settings, the catalog's timeline and skeleton resolvers, the UI's render pass, root canvas
// and event system), starts the game from its project installer and the loading scene (GameApp), runs the frame
// loop at the target frame rate and shuts the engine down in order.
#include "app/GameApp.h"
#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/ThreadPool.h"
#include "engine/audio/AudioDevice.h"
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
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/UIRenderPass.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace Engine;

constexpr const char* WindowTitle = "Lanternfall";

int Run(const LaunchOptions& options)
{
    if (options.DataDir) {
        Paths::SetDataFolder(*options.DataDir);
    }
    // An unusable data folder is reported once; the run then keeps its records in memory.
    const bool persistent = Paths::DataFolderUsable();
    if (persistent) {
        Log::SetFile(Paths::LogFilePath());
    }
    Log::Message(std::string("Lanternfall ") + std::string(Application::Version()));
    Random::InitState(options.Seed ? *options.Seed : std::random_device{}());
    if (options.Network) {
        Reachability::SetSchedule(*options.Network);
        Log::Message("[App] Network schedule: " + Reachability::FormatSchedule(*options.Network));
    }
    Application::InstallSignalHandlers();
    // The input script is read before anything starts, so that a malformed one ends the run at once.
    std::optional<InputScript> script;
    if (options.InputScript) {
        script = InputScript::LoadFile(*options.InputScript);
    }

    std::unique_ptr<PreferenceStore> preferences;
    if (persistent) {
        preferences = std::make_unique<SqlitePreferenceStore>(Paths::PreferencesFilePath());
    } else {
        preferences = std::make_unique<MemoryPreferenceStore>();
    }
    auto savePreferences = Application::AddQuitCallback([&preferences] { preferences->Save(); });

    bool headless = options.Headless;
    if (headless && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        // No window, no sound: the mixer runs on SDL's silent driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Without a window (one warning says why) the run goes on headless.
    std::unique_ptr<RenderDevice> device = headless ? nullptr : RenderDevice::CreateWindowedToFit(WindowTitle);
    headless = device == nullptr;
    if (headless) {
        // Frames in memory are drawn at half the logical size: plenty to look at, and a quarter of the pixels.
        device =
            RenderDevice::CreateHeadless(RenderDevice::DefaultScreenWidth / 2, RenderDevice::DefaultScreenHeight / 2);
    }
    Device::SetScreenSize(device->ScreenWidth(), device->ScreenHeight());
    int framesRun = 0;
    double seconds = 0; // the frame loop's wall-clock time
    {
        SceneRenderer renderer(*device);
        Lanternfall::App::GameApp::RegisterComponentTypes();
        Input::Install();

        std::string assetsFolder = Paths::AssetsFolder();
        if (assetsFolder.empty()) {
            throw IOException("No assets folder: set LANTERNFALL_ASSETS or run from the build tree");
        }
        AssetSystem assets(assetsFolder);
        UIRenderPass uiPass(renderer);
        Lanternfall::App::GameApp run(assets, *preferences);
        // Leaving the block (at the end or on an error), tasks end without resuming, sound stops and the
        // containers end, the scenes' objects are destroyed while the assets they draw are still there; then the
        // asset system and the renderer go.
        struct SceneTeardown {
            Lanternfall::App::GameApp& run;
            ~SceneTeardown()
            {
                TaskScheduler::Main().CancelAll();
                Music::Stop();
                Input::StopScript();
                run.Stop();
                SceneManager::Reset();
            }
        } teardown{run};
        run.Start();
        // A script's frame 0 is the first frame after the loading scene has loaded.
        if (script) {
            Input::PlayScript(std::move(*script));
        }

        // A run of a given number of frames steps each frame one frame long, so that an input script plays
        // the same in a window as headless; headless, it runs them as fast as it can. Otherwise frames last as
        // long as they really did. A window's frames are paced to the target frame rate.
        const bool paced = !headless;
        const bool fixedSteps = options.Frames.has_value();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        bool firstFrameDrawn = false;
        auto previous = start;
        while (!Application::IsQuitRequested() && !(options.Frames && framesRun >= *options.Frames)) {
            if (!headless) {
                WindowEvents::Pump(device.get());
            }
            auto period = std::chrono::duration<double>(1.0 / Application::TargetFrameRate());
            double delta = period.count();
            if (paced) {
                auto now = Clock::now();
                if (!fixedSteps) {
                    delta = std::chrono::duration<double>(now - previous).count();
                }
                previous = now;
            }
            bool drawn = !headless;
            if (options.Screenshot && options.Frames && framesRun + 1 == *options.Frames) {
                // Headless frames are drawn only when read: the screenshot's frame is drawn in its own frame.
                renderer.DrawNextFrame();
                drawn = true;
            }
            if (fixedSteps) {
                // A run of a given number of frames plays the same every time, headless or in a window: what
                // loads on the loading threads is in before the frame that takes it, so scene switches and level
                // builds take the same frames however busy the machine is.
                ThreadPool::Main().WaitIdle();
            }
            FrameLoop::Main().Step(delta);
            ++framesRun;
            if (drawn && !firstFrameDrawn) {
                // For whoever measures the start-up: the log line's time against the process's start.
                firstFrameDrawn = true;
                Log::Message("[App] First frame drawn");
            }
            if (paced) {
                std::this_thread::sleep_until(previous + std::chrono::duration_cast<Clock::duration>(period));
            }
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();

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
    const std::string rendererName = device->RendererName();
    device.reset();
    WindowEvents::Shutdown();
    if (headless) {
        Log::Message("[App] Ran " + std::to_string(framesRun) + " frames");
    } else {
        // The window's frame rate, and who drew it, for whoever measures a windowed run.
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f", seconds > 0 ? framesRun / seconds : 0.0);
        Log::Message("[App] Ran " + std::to_string(framesRun) + " frames in a window, " + rate +
                     " frames a second, drawn by SDL's " + rendererName + " renderer");
    }
    return Application::ExitCode();
}

} // namespace

int main(int argc, char** argv)
{
    // Decoded pictures and sounds are large, short-lived blocks made on the loading threads. A fixed threshold
    // keeps each in its own mapping, handed back to the system when its scene lets it go; the allocator's own
    // rising threshold would move them into the threads' arenas, which keep the memory after it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    LaunchCommandLine commandLine = LaunchOptions::Read(argc, argv, std::cout, std::cerr);
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    const LaunchOptions& options = *commandLine.options;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        Log::Exception(e);
        Application::RunQuitCallbacks();
        return 1;
    }
}
