#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace AsyncTesting {

// Every test starts at frame 0 (the test main resets the clock) and ends with no task left waiting, so
// nothing carries over through the shared frame loop; a test that leaks a coroutine frame fails here.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::FrameLoop::Main().Reset();
        framesAtStart = Engine::LiveTaskFrameCount();
    }
    void TearDown() override
    {
        Engine::TaskScheduler::Main().CancelAll();
        EXPECT_EQ(Engine::LiveTaskFrameCount(), framesAtStart) << "coroutine frames left alive";
    }

    void Step(int frames = 1) { Engine::FrameLoop::Main().RunFrames(frames, 1.0 / 60.0); }

    Engine::FrameLoop& loop = Engine::FrameLoop::Main();
    std::size_t framesAtStart = 0;
};

// "frame:phase" of the running code, e.g. "2:Tasks".
inline std::string Where()
{
    static const char* names[] = {"Input",  "FixedUpdate", "Physics", "Update",     "Tasks",
                                  "Tweens", "LateUpdate",  "Render",  "EndOfFrame", "none"};
    return std::to_string(Engine::Time::FrameCount()) + ":" +
           names[static_cast<int>(Engine::FrameLoop::Main().CurrentPhase())];
}

} // namespace AsyncTesting
