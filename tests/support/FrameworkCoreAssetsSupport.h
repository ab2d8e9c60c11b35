#pragma once

// A folder of assets of the test's own, with an asset system over it, for the asset cache, the scene director
// and the object pool.

#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/screenflow/director/SceneDirector.h"

#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace FrameworkCoreTests {

namespace fs = std::filesystem;

class AssetFolderTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lanternfall-fwcore-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::SceneManager::Reset();
        previousSceneName = Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName;
        Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = "LoadingScene";
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().RunFrames(2);
        system.reset();
        Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = previousSceneName;
        AsyncTest::TearDown();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::path p = folder / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Writes catalog.json with the given "assets" members and opens a system on it.
    Engine::AssetSystem& Open(const std::string& entries)
    {
        Write("catalog.json", "{\"assets\": {" + entries + "}}");
        system = std::make_unique<Engine::AssetSystem>(folder.string());
        return *system;
    }
    // Three texts, a JSON document, a template and three scenes.
    Engine::AssetSystem& OpenStandard(const std::string& more = "")
    {
        Write("text/a.txt", "alpha");
        Write("text/b.txt", "beta");
        Write("data/config.json", "{\"speed\": 3}");
        Write("templates/coin.json", R"({"name": "Coin", "transform": {"scale": [2, 2, 1]}})");
        for (const char* scene : {"LoadingScene", "HomeScene", "GameScene"}) {
            Write(std::string("scenes/") + scene + ".json",
                  std::string(R"({"objects": [{"name": ")") + scene + R"(Root"}]})");
        }
        return Open(R"("alpha": {"type": "text", "path": "text/a.txt", "labels": ["words"]},
                       "beta": {"type": "text", "path": "text/b.txt", "labels": ["words"]},
                       "config": {"type": "json", "path": "data/config.json"},
                       "Coin": {"type": "template", "path": "templates/coin.json"},
                       "LoadingScene": {"type": "scene", "path": "scenes/LoadingScene.json"},
                       "HomeScene": {"type": "scene", "path": "scenes/HomeScene.json"},
                       "GameScene": {"type": "scene", "path": "scenes/GameScene.json"})" +
                    (more.empty() ? "" : "," + more));
    }

    // Steps frames until `done()` holds, giving the asset system's worker threads real time between frames
    // (about two seconds at most).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            loop.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool RunUntilDone(const Engine::AnyAssetHandle& handle)
    {
        return RunUntil([&] { return handle.IsDone(); });
    }
    // Lets every load in flight in the cache end.
    bool RunUntilSettled(const Kelvane::Scripts::Assets::IGameAssets& cache)
    {
        return RunUntil([&] { return cache.GetLoadingAssets().empty(); });
    }

    fs::path folder;
    std::unique_ptr<Engine::AssetSystem> system;
    std::string previousSceneName;
};

} // namespace FrameworkCoreTests
