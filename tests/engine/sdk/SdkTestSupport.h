#pragma once

#include "tests/support/AsyncTestSupport.h"

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SdkJournal.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace SdkTesting {

namespace fs = std::filesystem;

// A data folder of the test's own (the journals go there), the scenes and the application's callbacks empty.
class SdkTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lanternfall-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::Paths::SetDataFolder(folder.string());
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
    }
    void TearDown() override
    {
        Engine::ThreadPool::Main().WaitIdle();
        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
        AsyncTest::TearDown();
        Engine::Paths::ResetForTests();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Frames of 1/60 s covering `seconds` of real time, and one more.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0) + 2); }
    // Frames until `done`, letting the thread pool's work end before each (reports from worker threads).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            Engine::ThreadPool::Main().WaitIdle();
            if (done()) {
                return true;
            }
            Step();
        }
        Engine::ThreadPool::Main().WaitIdle();
        return done();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        fs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The lines of a stand-in's journal ("analytics": <data folder>/sdk/analytics.jsonl).
    static std::vector<nlohmann::ordered_json> JournalLines(const std::string& name)
    {
        return Engine::SdkJournal::ReadLines(Engine::SdkJournal::PathFor(name));
    }
    static std::string JournalText(const std::string& name)
    {
        std::ifstream in(Engine::SdkJournal::PathFor(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

} // namespace SdkTesting
