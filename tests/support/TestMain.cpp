#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Every test starts from frame 0 with a real wall clock and scale 1, and leaves no
// task waiting on the shared frame loop.
class FreshTime : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        Engine::Time::SetFakeUtcNow(std::nullopt);
        Engine::Time::Reset();
        Engine::FrameLoop::Main().Reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Engine::TaskScheduler::Main().CancelAll(); }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose; the terminal shows them only when asked.
    if (std::getenv("LANTERNFALL_TEST_LOG") == nullptr) {
        Engine::Log::SetConsoleEnabled(false);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshTime);
    return RUN_ALL_TESTS();
}
