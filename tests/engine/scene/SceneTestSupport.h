#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace SceneTests {

// The journal every Recorder writes "<object>.<callback>" lines to.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> lines;
    return lines;
}

// Records every lifecycle callback; optional actions run inside some of them.
class Recorder : public Engine::Component {
public:
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDestroy;

    void Awake() override
    {
        Log("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override
    {
        Log("OnEnable");
        if (onEnable) {
            onEnable(*this);
        }
    }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override
    {
        Log("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override
    {
        Log("OnDestroy");
        if (onDestroy) {
            onDestroy(*this);
        }
    }

private:
    void Log(const char* what) { Journal().push_back(Name() + "." + what); }
};

// Every test starts and ends with no objects, no scenes but an empty one, and an empty journal.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SceneManager::Reset();
        Journal().clear();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Journal().clear();
    }
    // One frame with exactly one physics step.
    static void Frame() { Engine::FrameLoop::Main().Step(0.02); }
    static std::vector<std::string> TakeJournal()
    {
        auto lines = Journal();
        Journal().clear();
        return lines;
    }
};

} // namespace SceneTests
