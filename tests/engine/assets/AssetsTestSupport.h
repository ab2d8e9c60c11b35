#pragma once

#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace AssetsTests {

namespace fs = std::filesystem;

// The game's shipped assets folder (ctest sets LANTERNFALL_ASSETS to the source tree's).
inline std::string ShippedAssets()
{
    if (const char* env = std::getenv("LANTERNFALL_ASSETS")) {
        return env;
    }
    return Engine::Paths::AssetsFolder();
}

// Records lifecycle calls of scene objects as "<object>.<callback>".
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Engine::Component {
public:
    int value = 0;
    void Awake() override { Journal().push_back(Name() + ".Awake"); }
    void OnDestroy() override { Journal().push_back(Name() + ".OnDestroy"); }
};

// Each test gets an empty folder of its own to write a catalog and files into, and a clean scene world.
class AssetTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lanternfall-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::RegisterRenderComponents();
        Engine::ComponentType<Probe>("AssetsTestProbe").Field("value", &Probe::value);
        Engine::SceneManager::Reset();
        Journal().clear();
    }
    void TearDown() override
    {
        assets.reset();
        Engine::SceneManager::Reset();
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
    // Copies a shipped file into the test folder under the same relative path.
    void CopyShipped(const std::string& relative)
    {
        fs::path to = folder / relative;
        fs::create_directories(to.parent_path());
        fs::copy_file(fs::path(ShippedAssets()) / relative, to, fs::copy_options::overwrite_existing);
    }
    // Writes catalog.json with the given "assets" entries (JSON object members) and opens a system on it.
    Engine::AssetSystem& Open(const std::string& entries)
    {
        Write("catalog.json", "{\"assets\": {" + entries + "}}");
        assets = std::make_unique<Engine::AssetSystem>(folder.string());
        return *assets;
    }
    // A catalog with the small shipped atlas "targetImg", the clip "click" and a few text files.
    Engine::AssetSystem& OpenBasic(const std::string& more = "")
    {
        CopyShipped("art/targetImg.json");
        CopyShipped("art/targetImg.png");
        CopyShipped("audio/click_button.wav");
        Write("text/hello.txt", "hello");
        Write("data/config.json", "{\"speed\": 3}");
        return Open(R"("targetImg": {"type": "atlas", "path": "art/targetImg.json", "labels": ["art"]},
                       "house": {"type": "sprite", "atlas": "targetImg", "sprite": "House", "labels": ["art"]},
                       "click": {"type": "audio", "path": "audio/click_button.wav", "labels": ["sound"]},
                       "hello": {"type": "text", "path": "text/hello.txt", "labels": ["art", "text"]},
                       "BlueprintData/MiscParam": {"type": "text", "path": "text/hello.txt"},
                       "config": {"type": "json", "path": "data/config.json"})" +
                    (more.empty() ? "" : "," + more));
    }

    // Steps frames, letting the thread pool finish its reads before each, until the handle is done (false
    // after `maxFrames`).
    bool RunUntilDone(const Engine::AnyAssetHandle& handle, int maxFrames = 100)
    {
        for (int i = 0; i < maxFrames && !handle.IsDone(); ++i) {
            Engine::ThreadPool::Main().WaitIdle();
            Step();
        }
        return handle.IsDone();
    }

    fs::path folder;
    std::unique_ptr<Engine::AssetSystem> assets;
};

} // namespace AssetsTests
