/*
 * Runs pooled countdown timers against a stepped frame clock and records what they report. A timer
 * comes from the factory, calls a tick handler with what is left and a completion handler at the
 * end, and then returns to its pool. A signal on the bus tells a running timer how long the
 * application was away. Tests move time only through the frame loop, so ticks fall on exact,
 * repeatable moments.
 */
#include "framework/core/extras/AutoCooldownTimer.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::Utilities;

namespace {

// A project container with the after-focus signal and the pooled timer factory, as the application
// installer binds them.
class AutoCooldownTimerTest : public ::testing::Test {
protected:
    // The signal and the factory are declared before Start and resolved after it. The timers and
    // the tests share this one bus, so a signal fired here reaches the timers.
    void SetUp() override
    {
        container = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*container);
        container->DeclareSignal<UpdateTimeAfterFocusSignal>();
        container->BindFactory<AutoCooldownTimer, AutoCooldownTimer::Factory>().FromPoolableMemoryPool();
        container->Start();
        factory = container->Resolve<AutoCooldownTimer::Factory>();
        bus = container->Resolve<Engine::SignalBus>();
    }
    void TearDown() override { container->Dispose(); }

    // Frames of 0.25 s until `seconds` of game time have passed.
    static void Advance(double seconds)
    {
        // Two seconds are eight frames. A quarter second is exact in binary, so the summed game
        // time has no rounding error and can be compared with whole seconds.
        Engine::FrameLoop::Main().RunFrames(static_cast<int>(std::lround(seconds / 0.25)), 0.25);
    }

    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<AutoCooldownTimer::Factory> factory;
    std::shared_ptr<Engine::SignalBus> bus;
};

// One report of a countdown: what was left and the game time at which it came.
struct Tick {
    int64_t left;
    double at;
};

} // namespace

TEST_F(AutoCooldownTimerTest, CountsDownEverySecondFromTheStartThenCompletesOnceAndGoesBackToItsPool)
{
    auto timer = factory->Create();
    std::vector<Tick> ticks;
    int completions = 0;
    // Ticks are expected with 5 at 0 s, 4 at 1 s and so on to 0 at 5 s, six in all.
    timer->CountDown(
        5,
        [&](int64_t left) {
            ticks.push_back({left, Engine::Time::GameTime()});
        },
        [&] { ++completions; });

    ASSERT_EQ(ticks.size(), 1u) << "the first tick comes at once";
    // Three seconds more than the countdown needs, so a late extra tick or a second completion
    // would show.
    Advance(8);

    ASSERT_EQ(ticks.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ticks[i].left, 5 - i);
        EXPECT_DOUBLE_EQ(ticks[i].at, i * 1.0);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(factory->Pool()->NumActive(), 0u);
    EXPECT_EQ(factory->Pool()->NumInactive(), 1u);
    EXPECT_EQ(bus->SubscriberCount<UpdateTimeAfterFocusSignal>(), 0u) << "a timer back in its pool stops listening";
}

TEST_F(AutoCooldownTimerTest, ALongerCycleSubtractsItsLengthAndAZeroCountdownCompletesInsideTheCall)
{
    auto timer = factory->Create();
    std::vector<int64_t> left;
    int completions = 0;
    // A minute cycle takes 60 off at each tick: 90 at once, 30 after one minute, -30 after two.
    // The countdown ends at the first value that is not above zero, which may lie below it.
    timer->CountDown(
        90, [&](int64_t s) { left.push_back(s); }, [&] { ++completions; }, CycleTimeType::Minute);
    Advance(180);
    EXPECT_EQ(left, (std::vector<int64_t>{90, 30, -30}));
    EXPECT_EQ(completions, 1);

    auto second = factory->Create();
    left.clear();
    // The first tick already reports 0, so both handlers run before CountDown returns.
    second->CountDown(
        0, [&](int64_t s) { left.push_back(s); }, [&] { ++completions; });
    EXPECT_EQ(left, (std::vector<int64_t>{0}));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(second->IsRunning()) << "no timer is left running after a countdown that ended inside Subscribe";
    Advance(3);
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(AutoCooldownTimerTest, CycleLengthsAndAnUnknownCycle)
{
    const std::pair<CycleTimeType, int64_t> cases[] = {{CycleTimeType::Day, 86400},
                                                       {CycleTimeType::Hour, 3600},
                                                       {CycleTimeType::Minute, 60},
                                                       {CycleTimeType::Second, 1}};
    for (auto [type, seconds] : cases) {
        EXPECT_EQ(AutoCooldownTimer::GetCycleByTime(type), seconds);
    }
    try {
        // A cast value outside the table above must throw and not fall back to some default
        // length.
        AutoCooldownTimer::GetCycleByTime(static_cast<CycleTimeType>(7));
        FAIL() << "expected ArgumentOutOfRangeException";
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "cycleTimeType");
    }
}

TEST_F(AutoCooldownTimerTest, TimeAwayRestartsTheCountdownWithWhatIsLeft)
{
    auto timer = factory->Create();
    std::vector<int64_t> left;
    int completions = 0;
    timer->CountDown(
        10, [&](int64_t s) { left.push_back(s); }, [&] { ++completions; });
    Advance(2); // ticks 10, 9, 8; 7 left
    // The next tick would have reported 7; 7 less 4 gives the 3 of the restart.
    bus->Fire(UpdateTimeAfterFocusSignal{4.9, CycleTimeType::Second});
    EXPECT_EQ(left.back(), 3) << "4.9 s away counts as 4 whole seconds, and the restart ticks at once";
    Advance(5);
    // No 7 or 6 among the values: the old countdown stopped when the new one began.
    EXPECT_EQ(left, (std::vector<int64_t>{10, 9, 8, 3, 2, 1, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(AutoCooldownTimerTest, TimeAwayLongerThanTheCountdownCompletesItOnce)
{
    auto timer = factory->Create();
    int completions = 0;
    int ticks = 0;
    timer->CountDown(
        5, [&](int64_t) { ++ticks; }, [&] { ++completions; });
    // More time away than is left completes the countdown during Fire, without another tick, so
    // the tick count stays at the first one.
    bus->Fire(UpdateTimeAfterFocusSignal{60.0, CycleTimeType::Second});
    EXPECT_EQ(completions, 1);
    Advance(10);
    EXPECT_EQ(completions, 1) << "the countdown does not complete a second time at its next tick";
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(factory->Pool()->NumActive(), 0u);
}

TEST_F(AutoCooldownTimerTest, FixedStepCountdownAndEarlyDispose)
{
    auto timer = factory->Create();
    std::vector<float> left;
    int completions = 0;
    // Five steps of 0.02 use up the 0.1. The fifth reports about 0, so unlike CountDown there is
    // no tick for the full time at the start.
    timer->CountDownFixedUpdate(
        0.1f, [&](float s) { left.push_back(s); }, [&] { ++completions; });
    Engine::FrameLoop::Main().RunFrames(10, 0.02);
    ASSERT_EQ(left.size(), 5u);
    EXPECT_NEAR(left.back(), 0.0f, 1e-6f);
    EXPECT_EQ(completions, 1);

    auto other = factory->Create();
    int otherTicks = 0;
    other->CountDown(
        10, [&](int64_t) { ++otherTicks; }, [&] { ++completions; });
    // Disposing by hand stops the ticks after the immediate one and returns the timer to its pool
    // without calling its completion handler.
    other->Dispose();
    Advance(3);
    EXPECT_EQ(otherTicks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(factory->Pool()->NumActive(), 0u);
}
