/*
 * Steps frames by running one sorted callback list per phase, with FixedUpdate and Physics
 * repeated as often as the accumulated time allows. Callbacks may add or remove entries while
 * their own phase runs, so the list is then only appended to or blanked in place. RunPhase drops
 * the blanks and sorts again once the outermost run of that phase is over.
 */
#include "engine/async/FrameLoop.h"

#include "engine/async/TaskScheduler.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

FrameLoop::FrameLoop() : mainThread(std::this_thread::get_id()) {}

FrameLoop& FrameLoop::Main()
{
    static FrameLoop loop;
    return loop;
}

FrameLoop::~FrameLoop()
{
    // Callbacks may own Registrations of this loop: emptied first, their removal finds nothing to touch.
    for (auto& list : phases) {
        std::vector<Entry> dying = std::move(list);
        list.clear();
    }
}

FrameLoop::Registration FrameLoop::Add(FramePhase phase, Callback callback, int order)
{
    if (phase == FramePhase::Count || !callback) {
        throw ArgumentException("FrameLoop::Add needs a phase and a callback");
    }
    auto& list = phases[static_cast<int>(phase)];
    uint64_t id = nextId++;
    Entry entry{id, order, std::move(callback)};
    if (running[static_cast<int>(phase)] > 0) {
        // Appended: runs from the phase's next run, sorted in then.
        list.push_back(std::move(entry));
        dirty[static_cast<int>(phase)] = true;
    } else {
        // Lands after entries of equal order: adding order 0 to orders 0, 0, 5 inserts at index 2.
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const Entry& e) { return o < e.order; });
        list.insert(at, std::move(entry));
    }
    return Registration([this, phase, id] { Remove(phase, id); });
}

void FrameLoop::Remove(FramePhase phase, uint64_t id)
{
    auto& list = phases[static_cast<int>(phase)];
    for (auto& e : list) {
        if (e.id == id) {
            // Blanked rather than erased, since erasing would shift the entries RunPhase is
            // indexing. 0 can mark a removed entry because ids start at 1.
            e.id = 0;
            e.callback = nullptr;
            dirty[static_cast<int>(phase)] = true;
            break;
        }
    }
    if (running[static_cast<int>(phase)] == 0) {
        std::erase_if(list, [](const Entry& e) { return e.id == 0; });
    }
}

void FrameLoop::RunPhase(FramePhase phase)
{
    int index = static_cast<int>(phase);
    auto& list = phases[index];
    // Kept for a nested run: a callback that steps the loop gets its own phase back afterwards.
    FramePhase previous = currentPhase;
    currentPhase = phase;
    ++running[index];
    // Fixed before the loop, so callbacks appended during this run wait for the next one.
    size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        if (list[i].id == 0) {
            continue;
        }
        // Copy: the callback may remove itself and the list may grow.
        Callback callback = list[i].callback;
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    --running[index];
    currentPhase = previous;
    // A nested run leaves the clean-up to the outer one, whose index would otherwise point at the
    // wrong entry.
    if (running[index] == 0 && dirty[index]) {
        dirty[index] = false;
        std::erase_if(list, [](const Entry& e) { return e.id == 0; });
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    }
}

void FrameLoop::Reset()
{
    fixedAccumulator = 0;
    fixedStepsLastFrame = 0;
}

void FrameLoop::Step(double unscaledDelta)
{
    // Task resumption and main-thread hand-overs run in every stepped frame, used or not.
    Detail::EnsureTaskScheduler();
    ++frameIndex;
    Time::BeginFrame(unscaledDelta);
    RunPhase(FramePhase::Input);

    fixedAccumulator += Time::DeltaTime();
    fixedStepsLastFrame = 0;
    // A small tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (fixedAccumulator + 1e-9 >= Time::FixedDeltaTime * Time::TimeScale() && Time::TimeScale() > 0) {
        // With a fixed step of 0.02 and a time scale of 1, an accumulator of 0.05 runs two steps
        // and carries 0.01 into the next frame. The scale is read again on each pass, and a scale
        // of 0 has to end the loop because it would subtract nothing.
        fixedAccumulator -= Time::FixedDeltaTime * Time::TimeScale();
        Time::EnterFixedStep();
        RunPhase(FramePhase::FixedUpdate);
        RunPhase(FramePhase::Physics);
        Time::LeaveFixedStep();
        ++fixedStepsLastFrame;
    }

    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::Tasks);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);
}

void FrameLoop::RunFrames(int frames, double unscaledDelta)
{
    for (int i = 0; i < frames; ++i) {
        Step(unscaledDelta);
    }
}

bool FrameLoop::RunUntil(const std::function<bool()>& done, int maxFrames, double unscaledDelta)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Step(unscaledDelta);
    }
    // Asked once more, so a condition met by the last frame still counts.
    return done();
}

} // namespace Engine
