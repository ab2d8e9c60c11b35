/*
 * Checks that tasks end with the lifetime they are bound to, and that ending means being freed
 * without running on. A task is bound either by awaiting BindLifetime or by taking a LifetimeToken
 * parameter. The tests step frames by hand at 60 per second, end the owner while its tasks are
 * waiting, and then compare counters, recorded destructors and the number of live coroutine
 * frames. Repeating routines and the scheduler's CancelAll are held to the same rules.
 */
#include "tests/support/AsyncTestSupport.h"

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/RepeatingRoutine.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;
using AsyncTesting::AsyncTest;

namespace {

// A game object: its tasks touch `hits` through `this`, so running one after the object is gone would be
// a use-after-free that AddressSanitizer reports.
struct Owner {
    // Ends when the Owner is destroyed, and takes the tasks bound to its token with it.
    Lifetime lifetime;
    int hits = 0;
    std::vector<std::string>* destroyed = nullptr;
};

// Records when a coroutine's locals are destroyed.
struct Local {
    // Has to outlive the coroutine that holds the Local, because the destructor writes to it.
    std::vector<std::string>* out;
    std::string name;
    ~Local() { out->push_back(name); }
};

// Selects the kind of wait in which the routine is suspended when its owner goes away.
enum class WaitKind { NextFrame, EndOfFrame, Delay, WaitUntil, Source, Child };

struct WaitCase {
    const char* name;
    WaitKind kind;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class OwnerEnds : public AsyncTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    // Left incomplete until the end of the test, so a task awaiting it can leave that wait only by
    // being ended.
    CompletionSource<> never;

    // Waits 10 seconds, while the test runs for 14 frames, so the chain is suspended in here when
    // the owner ends. The child has no binding of its own and is freed because the routine
    // awaiting it is.
    Task<void> Child(WaitKind kind, std::vector<std::string>* dtors)
    {
        Local local{dtors, "child local"};
        co_await Delay(10);
    }

    // The owner is passed as a raw pointer on purpose: the lifetime binding is what keeps it from dangling.
    Task<void> Routine(Owner* self, WaitKind kind, std::vector<std::string>* dtors)
    {
        // This has to come before the first wait. The raw pointer binds nothing, so without this
        // line the loop would resume after the owner is gone and write to freed memory.
        co_await BindLifetime(self->lifetime.Token());
        Local local{dtors, "routine local"};
        // Short waits finish within the first few frames, so the loop starts another one and the
        // routine is suspended again when the owner ends.
        for (;;) {
            switch (kind) {
            case WaitKind::NextFrame:
                co_await NextFrame();
                break;
            case WaitKind::EndOfFrame:
                co_await EndOfFrame();
                break;
            case WaitKind::Delay:
                co_await Delay(0.05);
                break;
            case WaitKind::WaitUntil:
                // The predicate itself touches the owner, so this case also needs the polling to
                // stop. The limit is far beyond the number of polls in the test.
                co_await WaitUntil([self] { return ++self->hits > 1000000; });
                break;
            case WaitKind::Source:
                co_await never.Task();
                break;
            case WaitKind::Child:
                co_await Child(kind, dtors);
                break;
            }
            ++self->hits;
        }
    }
};

} // namespace

TEST_P(OwnerEnds, TheContinuationNeverRunsAndTheWholeChainIsFreedWithinAFrame)
{
    // Declared before the owner and the task so that it is destroyed after them.
    std::vector<std::string> dtors;
    auto owner = std::make_unique<Owner>();
    Task<void> task = Routine(owner.get(), GetParam().kind, &dtors);
    Step(3);
    // Makes sure that frames really were alive, without which the later return to the starting
    // count would prove nothing.
    EXPECT_GT(LiveTaskFrameCount(), framesAtStart);

    owner.reset();
    Step();
    EXPECT_EQ(LiveTaskFrameCount(), framesAtStart) << "frames of the chain left alive";
    EXPECT_TRUE(task.IsCanceled());
    std::vector<std::string> expected{"routine local"};
    if (GetParam().kind == WaitKind::Child) {
        // The innermost coroutine is destroyed first, so its local is recorded before that of the
        // routine awaiting it.
        expected = {"child local", "routine local"};
    }
    EXPECT_EQ(dtors, expected);
    // Running any of it now would touch the freed owner (AddressSanitizer would report it).
    Step(10);
    // Completes the source after its awaiter was freed, which must not try to resume it.
    never.TrySetResult();
}

// The name of each case becomes the suffix of its test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, OwnerEnds,
    ::testing::Values(WaitCase{"NextFrame", WaitKind::NextFrame}, WaitCase{"EndOfFrame", WaitKind::EndOfFrame},
                      WaitCase{"Delay", WaitKind::Delay}, WaitCase{"WaitUntil", WaitKind::WaitUntil},
                      WaitCase{"CompletionSource", WaitKind::Source}, WaitCase{"AwaitedChild", WaitKind::Child}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Adds one every 0.1 seconds, which is at frames 6, 12, 18 and so on after its start. It has no
// end of its own, so it stops only when it is cancelled or freed.
Task<void> Tick(int* count)
{
    for (;;) {
        co_await Delay(0.1);
        ++*count;
    }
}

// Bound through its LifetimeToken parameter. It starts three tasks: one it holds and awaits later, one it
// awaits through WhenAll, and one it forgets (as a signal handler of another object would).
Task<void> Spawner(LifetimeToken token, int* held, int* joined, int* forgotten, bool* afterWait)
{
    // Held as a local, this task belongs to the coroutine frame and goes when that frame is
    // destroyed.
    Task<void> later = Tick(held);
    Tick(forgotten).Forget();
    co_await Delay(0.5);
    // Neither ticking task finishes, so this wait does not complete and the flag below stays
    // false.
    co_await WhenAll(Tick(joined), std::move(later));
    *afterWait = true;
}
} // namespace

TEST_F(AsyncTest, TasksStartedInsideABoundTaskEndWithItWhileItHoldsOrAwaitsThemButNotWhenForgotten)
{
    auto run = [&](int framesBeforeEnd, int& held, int& joined, int& forgotten) {
        auto lifetime = std::make_unique<Lifetime>();
        bool afterWait = false;
        held = joined = forgotten = 0;
        Spawner(lifetime->Token(), &held, &joined, &forgotten, &afterWait).Forget();
        Step(framesBeforeEnd);
        lifetime.reset();
        // The counts are taken right after the lifetime ends. Any change in the 60 frames that
        // follow would mean that a task had kept running.
        int heldAtEnd = held;
        int joinedAtEnd = joined;
        Step(60);
        EXPECT_EQ(held, heldAtEnd);
        EXPECT_EQ(joined, joinedAtEnd);
        EXPECT_FALSE(afterWait);
    };
    int held = 0;
    int joined = 0;
    int forgotten = 0;
    // Ended during the first wait: the held task goes with the frame that held it.
    run(13, held, joined, forgotten);
    // Thirteen frames cover the ticks at frames 6 and 12.
    EXPECT_EQ(held, 2);
    EXPECT_EQ(forgotten, 12) << "a forgotten task keeps running after its creator's owner ended (73 frames)";
    // The forgotten task of the first run still holds a pointer to the counter, and would go on
    // counting during the second run.
    TaskScheduler::Main().CancelAll();
    // Ended while awaiting WhenAll: both awaited tasks go with the awaiter.
    run(45, held, joined, forgotten);
    EXPECT_EQ(held, 7);   // frames 6, 12, ... 42
    EXPECT_EQ(joined, 2); // started at frame 30: frames 36 and 42
}

TEST_F(AsyncTest, BindingAnEndedLifetimeEndsTheTaskAtOnce)
{
    Lifetime lifetime;
    LifetimeToken token = lifetime.Token();
    lifetime.End();
    bool ran = false;
    auto routine = [&]() -> Task<void> {
        // On an ended lifetime this await does not return, and the task is already cancelled when
        // the call comes back, with no frame stepped.
        co_await BindLifetime(token);
        ran = true;
    };
    Task<void> task = routine();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(AsyncTest, AnAwaiterWhoseOwnerLivesSeesACancellationWhenItsChildsOwnerEnds)
{
    Lifetime childOwner;
    // The body does not use the token: having a LifetimeToken parameter is enough to bind the
    // task.
    auto child = [](LifetimeToken token) -> Task<int> {
        co_await Delay(1);
        co_return 1;
    };
    std::string outcome;
    auto parent = [&]() -> Task<void> {
        try {
            // The parent has no ended owner of its own, so it is resumed with an exception instead
            // of being freed. Because it catches that exception, it ends as succeeded.
            co_await child(childOwner.Token());
            outcome = "value";
        } catch (const OperationCanceledException&) {
            outcome = "canceled";
        }
    };
    Task<void> task = parent();
    Step();
    childOwner.End();
    Step();
    EXPECT_EQ(outcome, "canceled");
    EXPECT_TRUE(task.IsSucceeded());
}

TEST_F(AsyncTest, ASharedTaskOutlivesOneOfItsAwaitersOwners)
{
    // The value is passed as a parameter because the closure is destroyed at the end of this
    // statement. A parameter is kept in the coroutine frame, whereas a capture would dangle after
    // the wait.
    Task<int> shared = [](int v) -> Task<int> {
        co_await Delay(0.1);
        co_return v;
    }(9);
    std::vector<std::string> got;
    auto reader = [&](LifetimeToken token, std::string name) -> Task<void> {
        int v = co_await shared;
        got.push_back(name + "=" + std::to_string(v));
    };
    Lifetime a;
    Lifetime b;
    Task<void> ra = reader(a.Token(), "a");
    Task<void> rb = reader(b.Token(), "b");
    // Ends one reader while both wait on the same task. The shared task and the other reader must
    // go on as before.
    a.End();
    Step(6);
    EXPECT_EQ(got, (std::vector<std::string>{"b=9"}));
    EXPECT_TRUE(ra.IsCanceled());
    EXPECT_TRUE(shared.IsSucceeded());
}

TEST_F(AsyncTest, ARepeatingRoutineCallsEveryPeriodSurvivesAThrowAndEndsWithItsOwnerOrHandle)
{
    LogCapture log;
    auto owner = std::make_unique<Lifetime>();
    int calls = 0;
    RepeatingRoutine gun = StartRepeating(
        0.5,
        [&] {
            // The second call throws. The routine has to log that and keep its period, so later
            // calls still come.
            if (++calls == 2) {
                throw InvalidOperationException("missing projectile");
            }
        },
        owner->Token());
    EXPECT_TRUE(gun.IsRunning());
    Step(29);
    EXPECT_EQ(calls, 0) << "the first call comes one period after the start";
    Step();
    EXPECT_EQ(calls, 1);
    // After 120 frames the calls fell on frames 30, 60, 90 and 120, so the throwing call neither
    // stopped nor delayed the rest.
    Step(90);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(log.Contains("missing projectile"));
    owner.reset();
    // The routine stops as soon as the owner is destroyed, without waiting for a frame.
    EXPECT_FALSE(gun.IsRunning());
    Step(60);
    EXPECT_EQ(calls, 4);

    int other = 0;
    {
        // No token is given here, so the handle alone keeps the routine going, and leaving the
        // block stops it.
        RepeatingRoutine scoped = StartRepeating(0.1, [&] { ++other; });
        Step(6);
        EXPECT_EQ(other, 1);
    }
    Step(30);
    EXPECT_EQ(other, 1);
    EXPECT_THROW((void)StartRepeating(0, [] {}), ArgumentOutOfRangeException);
}

TEST_F(AsyncTest, CancelAllEndsEveryWaitingTask)
{
    CompletionSource<> never;
    int resumed = 0;
    auto waiter = [&](int kind) -> Task<void> {
        if (kind == 0) {
            co_await Delay(100);
        } else if (kind == 1) {
            co_await never.Task();
        } else {
            co_await WaitUntil([] { return false; });
        }
        ++resumed;
    };
    // The handles are kept so that the state of each task can still be read after its coroutine
    // frame is freed.
    std::vector<Task<void>> tasks;
    for (int k = 0; k < 3; ++k) {
        tasks.push_back(waiter(k));
    }
    // A task waiting on a completion source is counted too, along with the timed and the polled
    // one.
    EXPECT_EQ(TaskScheduler::Main().WaitingCount(), 3u);
    TaskScheduler::Main().CancelAll();
    EXPECT_EQ(TaskScheduler::Main().WaitingCount(), 0u);
    EXPECT_EQ(LiveTaskFrameCount(), framesAtStart);
    for (auto& t : tasks) {
        EXPECT_TRUE(t.IsCanceled());
    }
    never.TrySetResult();
    EXPECT_EQ(resumed, 0);
}
