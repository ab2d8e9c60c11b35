/*
 * Checks how tasks and callbacks move between the main thread and pool workers. A test starts work
 * that runs off the main thread, then steps frames by hand, because what belongs to the main
 * thread is delivered inside a step. Tests either poll with StepUntil, when the worker's timing is
 * open, or wait for the worker first and take one Step, which makes the frame exact. Lambdas write
 * to locals captured by reference, so those locals have to outlive the tasks.
 */
#include "tests/support/AsyncTestSupport.h"

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/MainThread.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using AsyncTesting::Where;

namespace {

class Threading : public AsyncTesting::AsyncTest {
protected:
    // Steps frames (with a short real pause, workers need the time) until `done` or two seconds passed.
    bool StepUntil(const std::function<bool()>& done)
    {
        // Each pass sleeps at least 1 ms, so 2000 passes take two seconds or more. The condition
        // is asked before each pass, so one that already holds costs no frame.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        // Asked again so that a condition met by the last step still counts.
        return done();
    }
    std::thread::id mainId = std::this_thread::get_id();
};

} // namespace

TEST_F(Threading, AThreadPoolHopRunsOnAWorkerAndComesBackOnTheMainThreadInALaterFrame)
{
    std::vector<std::string> trace;
    int64_t hopFrame = -1;
    auto routine = [&]() -> Task<int> {
        hopFrame = Time::FrameCount();
        co_await SwitchToThreadPool();
        bool onWorker = std::this_thread::get_id() != mainId && ThreadPool::IsWorkerThread();
        // The vector has no lock: this push comes before the hop back, the next ones after it, and
        // the test body reads only once the task has completed.
        trace.push_back(onWorker ? "worker" : "not a worker");
        co_await SwitchToMainThread();
        trace.push_back(std::this_thread::get_id() == mainId ? "main" : "not main");
        // Drops the frame number, which depends on how long the worker took: "3:Tasks" becomes
        // ":Tasks".
        trace.push_back(Where().substr(Where().find(':')));
        EXPECT_GT(Time::FrameCount(), hopFrame);
        co_return 5;
    };
    Step();
    Task<int> task = routine();
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(trace, (std::vector<std::string>{"worker", "main", ":Tasks"}));
    EXPECT_EQ(task.GetResult(), 5);
}

TEST_F(Threading, ThreadPoolRunCompletesOnTheMainThreadWithTheResultOrTheException)
{
    std::thread::id ranOn;
    Task<int> value = ThreadPool::Run([&] {
        ranOn = std::this_thread::get_id();
        return 21 * 2;
    });
    Task<void> failing = ThreadPool::Run([]() -> void { throw IOException("unreadable zip"); });
    std::thread::id resumedOn;
    std::string phase;
    auto awaiter = [&]() -> Task<void> {
        co_await value;
        resumedOn = std::this_thread::get_id();
        phase = Where();
    };
    Task<void> a = awaiter();
    // Once the pool is idle both jobs have run and ranOn is written, yet nothing has been
    // delivered; a single Step is then enough.
    ThreadPool::Main().WaitIdle();
    EXPECT_FALSE(value.IsCompleted()) << "completes on the main thread, not on the worker";
    Step();
    EXPECT_NE(ranOn, mainId);
    EXPECT_EQ(value.GetResult(), 42);
    EXPECT_EQ(resumedOn, mainId);
    EXPECT_EQ(phase.substr(phase.find(':')), ":Tasks");
    EXPECT_THROW(failing.GetResult(), IOException);
}

TEST_F(Threading, WorkFromAnyThreadIsHandedToTheMainThreadsTasksPhase)
{
    CompletionSource<std::string> source;
    std::vector<std::string> trace;
    auto awaiter = [&]() -> Task<void> {
        std::string text = co_await source.Task();
        trace.push_back(text + (std::this_thread::get_id() == mainId ? " on main " : " off main ") + Where());
    };
    Task<void> task = awaiter();
    std::thread worker([&] {
        source.TrySetResult("parsed");
        MainThread::Post([&] { trace.push_back("posted " + Where()); });
    });
    // Joining first means both items were handed over before the trace is found empty, so it is
    // the missing frame that holds them back.
    worker.join();
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"parsed on main 1:Tasks", "posted 1:Tasks"}));
}

TEST_F(Threading, AnOwnerThatEndsDuringAHopIsNeverResumedOnTheMainThread)
{
    auto owner = std::make_unique<Lifetime>();
    std::atomic<bool> release{false};
    bool backOnMain = false;
    auto routine = [&](LifetimeToken token) -> Task<void> {
        co_await SwitchToThreadPool();
        // Keeps the worker between its two hops until the owner is gone; release is set only after
        // owner.reset().
        while (!release) {
            std::this_thread::yield();
        }
        co_await SwitchToMainThread();
        backOnMain = true;
    };
    Task<void> task = routine(owner->Token());
    owner.reset();
    release = true;
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(backOnMain);
}

TEST_F(Threading, MainThreadOnlyWaitsRefuseAWorker)
{
    auto routine = []() -> Task<void> {
        co_await SwitchToThreadPool();
        co_await Delay(1);
    };
    Task<void> task = routine();
    // No Step is needed: the routine reaches Delay on the worker and the task faults there.
    ThreadPool::Main().WaitIdle();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), InvalidOperationException);
}
