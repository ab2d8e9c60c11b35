/*
 * Exercises the reactive types on a frame loop that the tests advance by hand, so timing can be
 * checked to the exact frame and phase. Values flow from a property, subject or timer through
 * operators to a callback, and the Disposable returned by Subscribe ends that flow. Several
 * sources deliver during Subscribe itself, before the caller has the handle. Callbacks capture
 * locals by reference and record what arrives, which the tests compare with the full expected
 * sequence.
 */
#include "tests/support/AsyncTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"

#include <string>
#include <thread>
#include <vector>

using namespace Engine;
using AsyncTesting::AsyncTest;
using AsyncTesting::Where;

namespace {
using Reactive = AsyncTest;
}

TEST_F(Reactive, AnObservableValueDeliversItsCurrentValueThenEveryChangeToADifferentValue)
{
    ReactiveProperty<float> volume(1.0f);
    std::vector<float> seen;
    // The current value arrives inside Subscribe, so seen already holds 1.0 on the next line.
    Disposable sub = volume.Subscribe([&](const float& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<float>{1.0f}));
    volume.SetValue(0.5f);
    volume.SetValue(0.5f); // equal: nobody is told
    volume.SetValue(0.0f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(volume.Value(), 0.0f);

    // The read-only view reads and subscribes; a copy takes the value, not the subscribers.
    ReadOnlyReactiveProperty<float>& view = volume;
    // A late subscriber gets only the current 0.0, not the earlier 1.0 and 0.5.
    std::vector<float> viaView;
    Disposable viewSub = view.Subscribe([&](const float& v) { viaView.push_back(v); });
    ReactiveProperty<float> copy = volume;
    copy.SetValue(9.0f);
    EXPECT_EQ(viaView, (std::vector<float>{0.0f}));
    EXPECT_EQ(volume.ObserverCount(), 2u);
    EXPECT_EQ(copy.ObserverCount(), 0u);

    // Ending one subscription leaves the other running: 0.25 reaches viaView only.
    sub.Dispose();
    volume.SetValue(0.25f);
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_EQ(viaView.back(), 0.25f);
}

TEST_F(Reactive, ASubscriberThatChangesTheValueOrSubscribesWhileBeingToldKeepsTheOrderRight)
{
    ReactiveProperty<int> level(1);
    std::vector<std::string> trace;
    // A default Disposable counts as disposed. The callback relies on that to subscribe the second
    // observer just once.
    Disposable late;
    Disposable clamp = level.Subscribe([&](const int& v) {
        trace.push_back("clamp " + std::to_string(v));
        if (v > 10) {
            level.SetValue(10);
        }
        if (v == 5 && late.IsDisposed()) {
            late = level.Subscribe([&](const int& w) { trace.push_back("late " + std::to_string(w)); });
        }
    });
    // The second observer joins while 5 is being delivered. It gets 5 from its own subscription
    // and must not get it again from the round in progress.
    level.SetValue(5);
    // The clamp sees 50 and sets 10 before returning. That nested round tells both observers 10,
    // and the outer round then drops the outdated 50.
    level.SetValue(50);
    // "late" is never told 50: the clamp superseded it before its turn, and everyone ends on 10.
    EXPECT_EQ(trace, (std::vector<std::string>{"clamp 1", "clamp 5", "late 5", "clamp 50", "clamp 10", "late 10"}));
    EXPECT_EQ(level.Value(), 10);
}

TEST_F(Reactive, AnIntervalTicksFirstAfterOnePeriodAndKeepsItsPhaseThroughAFilter)
{
    bool paused = false;
    std::vector<std::string> ticks;
    // Starts the subscription at frame 5 rather than 0, so the expected frames show that the
    // period counts from Subscribe: 5 + 60 = 65.
    Step(5);
    Disposable clock =
        Observable::Interval(1.0).Where([&](const int64_t&) { return !paused; }).Subscribe([&](const int64_t& n) {
            ticks.push_back(std::to_string(n) + "@" + Where());
        });
    Step(59);
    EXPECT_TRUE(ticks.empty());
    Step();
    EXPECT_EQ(ticks, (std::vector<std::string>{"0@65:Tasks"}));
    paused = true;
    Step(60); // tick 1 is dropped
    paused = false;
    Step(60);
    // The filter sits after the interval, which keeps counting while paused. Tick 1 falls at frame
    // 125 and is lost, so the next one is number 2 at 65 + 120 = 185.
    EXPECT_EQ(ticks, (std::vector<std::string>{"0@65:Tasks", "2@185:Tasks"}));
    clock.Dispose();
    Step(120);
    EXPECT_EQ(ticks.size(), 2u);
    // A period of zero is rejected when the interval is built, before anyone subscribes.
    EXPECT_THROW((void)Observable::Interval(0), ArgumentOutOfRangeException);
}

TEST_F(Reactive, ATimerWithNoDueTimeTicksAtOnceThenEveryPeriodAndMayEndItselfInsideATick)
{
    // A cooldown: 3 s left, told at once and then each second, done at 0.
    int secondsLeft = 3;
    std::vector<int> told;
    Disposable timer;
    // With a due time of 0 the first tick runs inside Subscribe, before timer is assigned.
    // Disposing through timer works here because it happens in the fourth tick, long after the
    // assignment.
    timer = Observable::Timer(0, 1.0).Subscribe([&](const int64_t&) {
        told.push_back(secondsLeft);
        if (secondsLeft <= 0) {
            timer.Dispose();
            return;
        }
        --secondsLeft;
    });
    EXPECT_EQ(told, (std::vector<int>{3}));
    // Three more periods of 60 frames tell 2, 1 and 0; the tick that tells 0 ends the timer.
    Step(180);
    EXPECT_EQ(told, (std::vector<int>{3, 2, 1, 0}));
    Step(120);
    EXPECT_EQ(told.size(), 4u);

    // A one-shot timer ticks once at its due time, then completes.
    std::vector<std::string> shot;
    // The loop stands at frame 300 after the 180 and 120 steps above, and half a second is 30
    // frames, so the tick is due at 330.
    Disposable oneShot = Observable::Timer(0.5).Subscribe(
        [&](const int64_t& n) { shot.push_back(std::to_string(n) + "@" + Where()); }, [&] { shot.push_back("done"); });
    Step(60);
    EXPECT_EQ(shot, (std::vector<std::string>{"0@330:Tasks", "done"}));

    // Disposed inside the very first tick, before Subscribe returned.
    int calls = 0;
    // Take(1) completes during the immediate first tick, while the handle does not exist yet. The
    // handle must come back already disposed, with no periodic tick left running.
    auto handle = Observable::Timer(0, 1.0).Take(1).Subscribe([&](const int64_t&) { ++calls; });
    Step(120);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(handle.IsDisposed());
}

TEST_F(Reactive, OperatorsFilterMapTakeAndSkip)
{
    Subject<int> subject;
    std::vector<std::string> out;
    bool completed = false;
    // Operators apply in the order written. Skip drops 2, the filter drops 3 and 5, and 4 and 6
    // become v40 and v60. The second of these satisfies Take, which completes and detaches from
    // the subject, so 8 finds no observer.
    Disposable sub = subject.Skip(1)
                         .Where([](const int& v) { return v % 2 == 0; })
                         .Select([](const int& v) { return "v" + std::to_string(v * 10); })
                         .Take(2)
                         .Subscribe([&](const std::string& s) { out.push_back(s); }, [&] { completed = true; });
    for (int v : {2, 3, 4, 5, 6, 8}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(out, (std::vector<std::string>{"v40", "v60"}));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(sub.IsDisposed());
    EXPECT_FALSE(subject.HasObservers());

    int first = 0;
    // First detaches after one value, so the 9 sent later does not overwrite 7.
    Disposable f = subject.First().Subscribe([&](const int& v) { first = v; });
    subject.OnNext(7);
    subject.OnNext(9);
    EXPECT_EQ(first, 7);

    // After completion a subject ignores values and ends new subscribers at once.
    subject.OnCompleted();
    bool lateCompleted = false;
    Disposable late = subject.Subscribe([&](const int&) { FAIL(); }, [&] { lateCompleted = true; });
    subject.OnNext(1);
    EXPECT_TRUE(lateCompleted);
}

TEST_F(Reactive, AnErrorWithoutAHandlerIsLogged)
{
    LogCapture log;
    Subject<int> subject;
    // No error callback is given, so the error has nowhere to go but the log. It still ends the
    // subscription like a completion.
    Disposable sub = subject.Subscribe([](const int&) {});
    subject.OnError(std::make_exception_ptr(FormatException("bad frame")));
    EXPECT_TRUE(log.Contains("FormatException: bad frame"));
    EXPECT_TRUE(sub.IsDisposed());
}

TEST_F(Reactive, CompositeDisposalStopsDeliveryToAllAndLaterAdditionsAreDisposedAtOnce)
{
    ReactiveProperty<bool> muteMusic(false);
    ReactiveProperty<float> musicValue(1.0f);
    int calls = 0;
    CompositeDisposable subscriptions;
    muteMusic.Subscribe([&](const bool&) { ++calls; }).AddTo(subscriptions);
    musicValue.Subscribe([&](const float&) { ++calls; }).AddTo(subscriptions);
    // The two properties have already called back on subscribing, which makes 2; this one waits
    // for a frame, and the Step below makes it 3.
    Disposable ticks = Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++calls; });
    ticks.AddTo(subscriptions);
    EXPECT_EQ(subscriptions.Count(), 3u);
    Step();
    EXPECT_EQ(calls, 3);

    // Clear ends the three subscriptions but leaves the container open for more, whereas Dispose
    // further down is final.
    subscriptions.Clear(); // still usable
    EXPECT_FALSE(subscriptions.IsDisposed());
    muteMusic.SetValue(true);
    Step();
    EXPECT_EQ(calls, 3);
    musicValue.Subscribe([&](const float&) { ++calls; }).AddTo(subscriptions);
    // The fourth call is the new subscription's immediate delivery; the three cleared ones add
    // nothing.
    EXPECT_EQ(calls, 4);

    subscriptions.Dispose();
    musicValue.SetValue(0.5f);
    EXPECT_EQ(calls, 4);
    bool ranAtOnce = false;
    // A disposed container disposes what it is given inside Add, so a subscription made too late
    // cannot leak.
    subscriptions.Add(Disposable::FromAction([&] { ranAtOnce = true; }));
    EXPECT_TRUE(ranAtOnce);
    EXPECT_EQ(musicValue.ObserverCount(), 0u);
}

TEST_F(Reactive, ASubscriptionGivenToAnOwnerEndsWithIt)
{
    // Held by pointer so that the test can end the owner at a chosen moment.
    auto owner = std::make_unique<Lifetime>();
    ReactiveProperty<int> coins(0);
    std::vector<int> seen;
    int frames = 0;
    coins.Subscribe([&](const int& v) { seen.push_back(v); }).AddTo(owner->Token());
    Observable::EveryUpdate().Subscribe([&](const int64_t&) { ++frames; }).AddTo(owner->Token());
    bool released = false;
    Disposable::FromAction([&] { released = true; }).AddTo(owner->Token());
    coins.SetValue(5);
    Step(2);
    EXPECT_EQ(frames, 2);

    // Ending the owner works in two stages: deliveries stop at once, while the release action and
    // the observer count are checked only after the next Step has swept.
    owner.reset();
    coins.SetValue(6); // no delivery once the owner has ended, even before the sweep
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
    Step();
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(released);
    EXPECT_EQ(coins.ObserverCount(), 0u);
}

TEST_F(Reactive, EveryUpdateAndEveryFixedUpdateFollowTheFramePhases)
{
    std::vector<std::string> trace;
    Disposable frames = Observable::EveryUpdate().Subscribe(
        [&](const int64_t& n) { trace.push_back("frame " + std::to_string(n) + " " + Where()); });
    Disposable steps = Observable::EveryFixedUpdate().Subscribe(
        [&](const int64_t& n) { trace.push_back("step " + std::to_string(n) + " " + Where()); });
    loop.Step(0.04); // two fixed steps
    // The order comes from the frame's phases, not from subscribing: both fixed steps run before
    // the update although the frame observer was added first. Fixed steps are numbered from 0,
    // while the first frame reports 1.
    EXPECT_EQ(trace, (std::vector<std::string>{"step 0 1:FixedUpdate", "step 1 1:FixedUpdate", "frame 1 1:Update"}));
}

TEST_F(Reactive, ObserveOnMainThreadDeliversAWorkersValuesOnTheMainThreadInOrder)
{
    Subject<int> results;
    std::vector<std::string> seen;
    std::thread::id mainId = std::this_thread::get_id();
    Disposable sub = results.ObserveOnMainThread().Subscribe([&](const int& v) {
        seen.push_back(std::to_string(v) + (std::this_thread::get_id() == mainId ? " main " : " worker ") + Where());
    });
    std::thread worker([&] {
        results.OnNext(1);
        results.OnNext(2);
    });
    // Joining first means both values have been sent and no other thread is touching seen. It is
    // still empty, so OnNext on a worker only queues the value for the next step.
    worker.join();
    EXPECT_TRUE(seen.empty());
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"1 main 1:Tasks", "2 main 1:Tasks"}));

    // The join ensures that 3 is already queued when the subscription is disposed, so the drop has
    // to happen at delivery.
    std::thread([&] { results.OnNext(3); }).join();
    sub.Dispose(); // disposed before the hand-over runs: dropped
    Step();
    EXPECT_EQ(seen.size(), 2u);
}
