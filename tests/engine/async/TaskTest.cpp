/*
 * Checks the rules of coroutine tasks: when they run, when they resume, and how results, failures
 * and cancellations travel to whoever awaits them. Small coroutines write to a trace or a log,
 * often with the frame and phase in which they run, and the tests step the frame loop by hand
 * between checks. A task runs inside the call that starts it until its first real wait. After that
 * a frame phase or a completion source resumes it, so both the order of the trace and the number
 * of steps matter.
 */
#include "tests/support/AsyncTestSupport.h"

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionFlag.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;
using AsyncTesting::AsyncTest;
using AsyncTesting::Where;

namespace {

// With zero frames it does not wait and is complete when the call returns. Otherwise it finishes
// in the Tasks phase of the given frame after its start.
Task<int> DoubleAfterFrames(int value, int frames)
{
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    co_return value * 2;
}

// The message is taken by value so that it lives in the coroutine frame. A reference to the
// caller's temporary would dangle after the first wait.
Task<int> FailAfterFrames(std::string message, int frames)
{
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    // Thrown inside the coroutine, this is stored in the task and appears where the task is
    // awaited or its result is read.
    throw InvalidOperationException(message);
}

} // namespace

TEST_F(AsyncTest, ATaskRunsSynchronouslyUpToItsFirstWaitAndResumesOnlyInALaterFramesTasksPhase)
{
    std::vector<std::string> trace;
    auto routine = [&]() -> Task<void> {
        trace.push_back("start " + Where());
        co_await NextFrame();
        trace.push_back("resumed " + Where());
        co_await EndOfFrame();
        trace.push_back("end of frame " + Where());
    };

    // Started from an Update callback of frame 1: its next frame is frame 2.
    Task<void> task;
    auto starter = loop.Add(FramePhase::Update, [&] {
        // The callback runs in each Update phase, so this check keeps the second frame from
        // starting another task.
        if (!task.IsValid()) {
            task = routine();
            // Recorded after the routine has suspended, which shows that its first wait gave
            // control back to the caller within frame 1.
            trace.push_back("returned");
        }
    });
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"start 1:Update", "returned"}));
    EXPECT_FALSE(task.IsCompleted());
    // One step is enough for both waits: the task resumes in the Tasks phase of frame 2 and
    // reaches the end of that same frame.
    Step();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"start 1:Update", "returned", "resumed 2:Tasks", "end of frame 2:EndOfFrame"}));
    EXPECT_TRUE(task.IsSucceeded());
}

TEST_F(AsyncTest, ATaskWithNoWaitHasCompletedWhenTheCallReturns)
{
    auto immediate = []() -> Task<std::string> { co_return "done"; };
    Task<std::string> task = immediate();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "done");

    Task<int> pending = DoubleAfterFrames(1, 1);
    // Reading the result too early throws instead of waiting, since blocking here would keep the
    // frames from advancing.
    EXPECT_THROW(pending.GetResult(), InvalidOperationException);
    Step();
    EXPECT_EQ(pending.GetResult(), 2);
}

struct DelayCase {
    const char* name;
    double seconds;
    DelayType type;
    double timeScale;
    // For a scaled delay this is seconds * 60 / timeScale. For an unscaled one the time scale
    // plays no part, and a delay of zero still takes one frame.
    int firstFrame; // at 60 fps, frames counted from 1
    friend void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }
};

class DelayTiming : public AsyncTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, ResumesInTheFirstFrameAtOrAfterTheDelayOfItsClock)
{
    const DelayCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    // Frames count from 1, so -1 stands for not yet resumed.
    int64_t resumedAt = -1;
    auto wait = [&]() -> Task<void> {
        co_await Delay(c.seconds, c.type);
        resumedAt = Time::FrameCount();
    };
    Task<void> task = wait();
    // Stops one frame short of the expected one, so that both an early and a late resume are
    // caught. For the zero delay this steps no frame.
    Step(c.firstFrame - 1);
    EXPECT_EQ(resumedAt, -1) << "resumed before its time";
    Step();
    EXPECT_EQ(resumedAt, c.firstFrame);
}

// At half speed 0.1 scaled seconds last 0.2 real seconds, or 12 frames in place of 6, while the
// unscaled delay keeps its 6.
INSTANTIATE_TEST_SUITE_P(Delays, DelayTiming,
                         ::testing::Values(DelayCase{"TenthScaled", 0.1, DelayType::Scaled, 1.0, 6},
                                           DelayCase{"TenthScaledAtHalfSpeed", 0.1, DelayType::Scaled, 0.5, 12},
                                           DelayCase{"TenthUnscaledAtHalfSpeed", 0.1, DelayType::Unscaled, 0.5, 6},
                                           DelayCase{"OneSecond", 1.0, DelayType::Scaled, 1.0, 60},
                                           DelayCase{"ZeroWaitsOneFrame", 0.0, DelayType::Scaled, 1.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncTest, ADelayCountsFromTheFrameItStartedInAndAPausedClockHoldsIt)
{
    // Moves the clock away from zero first, so a delay measured from the start of the clock
    // instead of from the await would end too soon.
    Step(10);
    bool done = false;
    auto wait = [&]() -> Task<void> {
        co_await Delay(0.1);
        done = true;
    };
    Task<void> task = wait();
    Time::SetTimeScale(0);
    // Scaled time stands still for these 30 frames, so the delay still needs its full 6 frames
    // once the scale is back at 1.
    Step(30);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    Step(5);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    // A negative delay is refused by the call itself, without being awaited.
    EXPECT_THROW(Delay(-1), ArgumentOutOfRangeException);
}

TEST_F(AsyncTest, WaitUntilGoesOnAtOnceWhenTrueElsePollsOncePerFrameInTheTasksPhase)
{
    int polls = 0;
    bool open = false;
    std::vector<std::string> trace;
    auto wait = [&]() -> Task<void> {
        // This predicate is true when first tested, so the task goes on inside the starting call,
        // before a frame has run.
        co_await WaitUntil([] { return true; });
        trace.push_back("already true " + Where());
        co_await WaitUntil([&] {
            ++polls;
            trace.push_back("poll " + Where());
            return open;
        });
        trace.push_back("open " + Where());
    };
    Task<void> task = wait();
    EXPECT_EQ(polls, 1); // the first test happens at the await
    Step(2);
    // Changed between two frames, so the task notices it at the poll of frame 3 and resumes in
    // that same phase.
    open = true;
    Step();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(trace, (std::vector<std::string>{"already true 0:none", "poll 0:none", "poll 1:Tasks", "poll 2:Tasks",
                                               "poll 3:Tasks", "open 3:Tasks"}));
}

TEST_F(AsyncTest, WaitUntilThrowsThePredicatesExceptionIntoTheTask)
{
    bool fail = false;
    auto wait = [&]() -> Task<void> {
        // The predicate is run by the scheduler after the first test, yet its exception has to
        // come out at this await. As the task does not catch it, the task ends as faulted.
        co_await WaitUntil([&]() -> bool {
            if (fail) {
                throw FormatException("bad state");
            }
            return false;
        });
    };
    Task<void> task = wait();
    // One frame passes with a false result first, so the exception comes from a later poll and not
    // from the test made at the await.
    Step();
    fail = true;
    Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), FormatException);
}

TEST_F(AsyncTest, ResultsAndExceptionsReachTheAwaitingTask)
{
    std::string log;
    auto parent = [&]() -> Task<int> {
        int a = co_await DoubleAfterFrames(5, 2);
        log += "a=" + std::to_string(a) + ";";
        try {
            co_await FailAfterFrames("boom", 1);
        } catch (const InvalidOperationException& e) {
            log += std::string("caught ") + e.what() + ";";
        }
        co_return a + 1;
    };
    Task<int> task = parent();
    // The first child ends in frame 2 with 5 * 2 = 10, and the parent goes on at once to start the
    // second child, which fails one frame later.
    Step(2);
    EXPECT_EQ(log, "a=10;");
    Step();
    EXPECT_EQ(log, "a=10;caught boom;");
    EXPECT_EQ(task.GetResult(), 11);

    // An uncaught failure ends the task as faulted and travels on to its own awaiter.
    auto rethrowing = []() -> Task<int> { co_return co_await FailAfterFrames("deep", 1); };
    Task<int> failed = rethrowing();
    Step();
    // The exception crosses two tasks and keeps its type when it is read from the outer one.
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), InvalidOperationException);
}

TEST_F(AsyncTest, OneTaskMayBeAwaitedByManyAndAMovedResultIsMovedOnce)
{
    Task<std::vector<int>> shared = [](int n) -> Task<std::vector<int>> {
        co_await NextFrame();
        co_return std::vector<int>(n, 7);
    }(3);
    std::vector<size_t> sizes;
    // Awaiting the task by name copies its result, so the first reader does not empty it for the
    // second.
    auto reader = [&]() -> Task<void> { sizes.push_back((co_await shared).size()); };
    Task<void> r1 = reader();
    Task<void> r2 = reader();
    Step();
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 3}));
    EXPECT_EQ(shared.GetResult().size(), 3u); // lvalue awaits copied

    // A unique_ptr cannot be copied, so this works because awaiting an rvalue task moves the
    // result out.
    auto owner = [](Task<std::unique_ptr<int>> t) -> Task<int> { co_return *co_await std::move(t); };
    Task<int> viaMove = owner([]() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(42);
    }());
    Step();
    EXPECT_EQ(viaMove.GetResult(), 42);
}

TEST_F(AsyncTest, WhenAllGivesValuesInOrderAfterAllEnd)
{
    std::vector<Task<int>> tasks;
    // The tasks end in the reverse of their order in the list, after 3, 1 and 0 frames. The values
    // must still follow the list: 2, 4, 6.
    tasks.push_back(DoubleAfterFrames(1, 3));
    tasks.push_back(DoubleAfterFrames(2, 1));
    tasks.push_back(DoubleAfterFrames(3, 0));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Step(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    EXPECT_EQ(all.GetResult(), (std::vector<int>{2, 4, 6}));

    // Tasks of different types give a tuple, and one that is already complete may be mixed with
    // one that still waits.
    auto pair = WhenAll(DoubleAfterFrames(4, 1), FromResult(std::string("x")));
    Step();
    auto [number, text] = pair.GetResult();
    EXPECT_EQ(number, 8);
    EXPECT_EQ(text, "x");

    // With nothing to wait for, the combined task is complete at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsSucceeded());
}

TEST_F(AsyncTest, WhenAllWaitsForAllThenRethrowsTheFailureThatCameFirst)
{
    std::vector<Task<int>> tasks;
    // The failure listed first happens last, at frame 4 against frame 2. This tells first in time
    // from first in the list.
    tasks.push_back(FailAfterFrames("late", 4));
    tasks.push_back(FailAfterFrames("early", 2));
    tasks.push_back(DoubleAfterFrames(1, 6));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    LogCapture log;
    // Both failures have happened by frame 5, but the third task runs until frame 6, and the
    // combined task has to wait for it.
    Step(5);
    EXPECT_FALSE(all.IsCompleted()) << "must wait for every task";
    Step();
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.GetResult();
        // Reached only if GetResult returns normally, which would otherwise let the test pass
        // without checking the message.
        FAIL();
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "early");
    }
    EXPECT_EQ(log.Lines(LogType::Exception).size(), 0u) << "failures seen by WhenAll are not unobserved";
}

TEST_F(AsyncTest, ACompletionSourceCompletesOnceForEveryAwaiter)
{
    CompletionSource<int> source;
    std::vector<std::string> seen;
    auto awaiter = [&](std::string name) -> Task<void> {
        int v = co_await source.Task();
        seen.push_back(name + "=" + std::to_string(v) + "@" + Where());
    };
    Task<void> a = awaiter("a");
    Task<void> b = awaiter("b");
    EXPECT_FALSE(source.IsCompleted());
    EXPECT_TRUE(source.TrySetResult(3));
    // Set on the main thread: the awaiters resume inside the call.
    EXPECT_EQ(seen, (std::vector<std::string>{"a=3@0:none", "b=3@0:none"}));
    // Each later attempt returns false and changes nothing, whichever outcome it tries to set, so
    // the value stays 3.
    EXPECT_FALSE(source.TrySetResult(4));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.Task().GetResult(), 3);

    CompletionSource<> failing;
    // The exception is stored and not thrown here. It is rethrown when the result is read.
    EXPECT_TRUE(failing.TrySetException(std::make_exception_ptr(IOException("disk"))));
    EXPECT_FALSE(failing.TrySetResult());
    EXPECT_THROW(failing.Task().GetResult(), IOException);

    CompletionSource<> canceled;
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_THROW(canceled.Task().GetResult(), OperationCanceledException);
}

TEST_F(AsyncTest, ADestroyedCompletionSourceCancelsItsAwaitersInsteadOfLeavingThemWaiting)
{
    auto source = std::make_unique<CompletionSource<int>>();
    bool canceledSeen = false;
    auto awaiter = [&]() -> Task<void> {
        try {
            co_await source->Task();
        } catch (const OperationCanceledException&) {
            canceledSeen = true;
        }
    };
    Task<void> task = awaiter();
    // The awaiter resumes inside this call, without a frame being stepped. It catches the
    // cancellation, so its own task ends as succeeded.
    source.reset();
    EXPECT_TRUE(canceledSeen);
    EXPECT_TRUE(task.IsSucceeded());
}

TEST_F(AsyncTest, ACompletionFlagIsSetOnceAndGoesOnAtOnceOnceSet)
{
    CompletionFlag flag;
    EXPECT_FALSE(flag.IsSet());
    // The value reads false before the flag is set, so it cannot tell an unset flag from one set
    // to false. IsSet gives that answer.
    EXPECT_FALSE(flag.Value());
    std::vector<std::string> trace;
    auto waiter = [&](std::string name) -> Task<void> {
        bool v = co_await flag;
        trace.push_back(name + (v ? " true" : " false"));
    };
    Task<void> early = waiter("early");
    EXPECT_TRUE(trace.empty());
    // The waiting task resumes inside this call, so its trace entry is there on the next line.
    EXPECT_TRUE(flag.Set(true));
    EXPECT_EQ(trace, (std::vector<std::string>{"early true"}));
    // The first value stands, and a task that awaits the flag later still gets true.
    EXPECT_FALSE(flag.Set(false));
    EXPECT_TRUE(flag.Value());
    Task<void> late = waiter("late");
    EXPECT_EQ(trace, (std::vector<std::string>{"early true", "late true"}));
    EXPECT_TRUE(late.IsSucceeded());
}

TEST_F(AsyncTest, ForgetLogsTheExceptionThatEndsTheTaskButNotACancellation)
{
    LogCapture log;
    FailAfterFrames("forgotten failure", 1).Forget();
    // The task has not failed yet, as it throws one frame after its start.
    EXPECT_FALSE(log.Contains("forgotten failure"));
    Step();
    EXPECT_EQ(log.Lines(LogType::Exception),
              (std::vector<std::string>{"InvalidOperationException: forgotten failure"}));

    // A handle dropped without Forget behaves the same: the work goes on and its failure is logged.
    {
        // The handle is destroyed while the task is still waiting, which must not cancel the work.
        Task<int> dropped = FailAfterFrames("dropped failure", 1);
    }
    Step();
    EXPECT_TRUE(log.Contains("dropped failure"));

    CompletionSource<> source;
    auto awaitSource = [&]() -> Task<void> { co_await source.Task(); };
    awaitSource().Forget();
    source.TrySetCanceled();
    // The two entries are those of the earlier failures, so the cancelled task has added none.
    EXPECT_EQ(log.Lines(LogType::Exception).size(), 2u);
}
