/*
 * Measures the coroutine runtime's costs on the main thread: resuming waiting tasks, stepping past
 * pending delays, awaiting a finished child, releasing awaiters and notifying subscribers. The
 * frame benchmarks start their tasks before the timed loop and time only FrameLoop steps of 1/60.
 * The frame loop and task scheduler are shared by the whole process, so a benchmark that leaves
 * tasks waiting must cancel them before it returns.
 */
#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/reactive/ReactiveProperty.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

// Has no end of its own: it runs until the scheduler cancels it. `counter` points at a local of
// the benchmark, so the cancelling must come before that local goes.
Task<void> EveryFrame(int* counter)
{
    for (;;) {
        co_await NextFrame();
        ++*counter;
    }
}

Task<void> EveryFrameBound(LifetimeToken owner, int* counter)
{
    for (;;) {
        co_await Delay(0);
        ++*counter;
    }
}

// The delay is far longer than the steps of a run add up to, so the task stays pending while the
// frames are timed.
Task<void> LongDelay()
{
    co_await Delay(1e9);
}

// One frame in which `tasks` waiting tasks all resume (and wait again for the next frame).
void BM_ResumeWaitingTasksInOneFrame(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    int counter = 0;
    for (int i = 0; i < tasks; ++i) {
        EveryFrame(&counter).Forget();
    }
    FrameLoop& loop = FrameLoop::Main();
    for (auto _ : state) {
        loop.Step(1.0 / 60.0);
    }
    benchmark::DoNotOptimize(counter);
    // Counts one item per resumed task: 100 steps over 10000 tasks report 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * tasks);
    // The library may call this function several times to settle its iteration count; tasks left
    // over would add to the next call's frames and write to a dead `counter`.
    TaskScheduler::Main().CancelAll();
}
BENCHMARK(BM_ResumeWaitingTasksInOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through delays due every frame, each task bound to an owner's lifetime.
void BM_ResumeBoundDelaysInOneFrame(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    Lifetime owner;
    int counter = 0;
    for (int i = 0; i < tasks; ++i) {
        EveryFrameBound(owner.Token(), &counter).Forget();
    }
    FrameLoop& loop = FrameLoop::Main();
    for (auto _ : state) {
        loop.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * tasks);
    TaskScheduler::Main().CancelAll();
}
BENCHMARK(BM_ResumeBoundDelaysInOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame with many delays pending and none due: the per-frame cost of waiting.
void BM_FrameWithPendingDelays(benchmark::State& state)
{
    const int tasks = static_cast<int>(state.range(0));
    for (int i = 0; i < tasks; ++i) {
        LongDelay().Forget();
    }
    FrameLoop& loop = FrameLoop::Main();
    for (auto _ : state) {
        loop.Step(1.0 / 60.0);
    }
    TaskScheduler::Main().CancelAll();
}
BENCHMARK(BM_FrameWithPendingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start a task that completes at once and await it from another (the cost of one coroutine call).
void BM_AwaitCompletedChildTask(benchmark::State& state)
{
    auto child = [](int v) -> Task<int> { co_return v + 1; };
    // `child` is captured by reference and the captures live in the lambda object, not in the
    // coroutine's frame, so both lambdas must outlive the tasks made from them.
    auto parent = [&child](int v) -> Task<int> { co_return co_await child(v); };
    int sum = 0;
    for (auto _ : state) {
        Task<int> t = parent(sum);
        // Each result feeds the next call (0, 1, 2, ...), which chains the iterations together.
        sum = t.GetResult();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AwaitCompletedChildTask);

// One completion source releasing many awaiters.
void BM_CompletionSourceReleasesAwaiters(benchmark::State& state)
{
    const int awaiters = static_cast<int>(state.range(0));
    int counter = 0;
    auto waiter = [](Task<void> t, int* c) -> Task<void> {
        co_await std::move(t);
        ++*c;
    };
    // The timed part covers making the source and starting its waiters as well as releasing them.
    for (auto _ : state) {
        CompletionSource<> source;
        for (int i = 0; i < awaiters; ++i) {
            waiter(source.Task(), &counter).Forget();
        }
        source.TrySetResult();
    }
    state.SetItemsProcessed(state.iterations() * awaiters);
}
BENCHMARK(BM_CompletionSourceReleasesAwaiters)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Setting an observable value with many subscribers.
void BM_ObservableValueChange(benchmark::State& state)
{
    const int subscribers = static_cast<int>(state.range(0));
    ReactiveProperty<int> value(0);
    std::vector<Disposable> subs;
    // Wider than int because the sum grows fast: 100 subscribers over 10000 sets add up to
    // 5,000,500,000.
    long long sum = 0;
    for (int i = 0; i < subscribers; ++i) {
        subs.push_back(value.Subscribe([&sum](const int& v) { sum += v; }));
    }
    int next = 0;
    for (auto _ : state) {
        // Counting up makes each set a real change of value.
        value.SetValue(++next);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * subscribers);
}
BENCHMARK(BM_ObservableValueChange)->Arg(100);

} // namespace

int main(int argc, char** argv)
{
    // Comes first so that log lines stay out of the results table.
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
