/*
 * Steps the shared main frame loop by hand and reads the order of its phases and callbacks from
 * what they record. The tests cover fixed steps, changes to the callbacks during a phase, ordering
 * and exceptions.
 */
#include "engine/async/FrameLoop.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(FrameLoop, PhasesRunInFrameOrderWithFixedStepsByScaledTime)
{
    auto& loop = FrameLoop::Main();
    loop.Reset(); // no fixed-step remainder from an earlier test
    std::string trace;
    std::vector<FrameLoop::Registration> regs;
    // One letter per phase, indexed by enum value, so the string has to follow the enum's order
    // and length.
    const char* names = "IFPUTWLRE";
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        regs.push_back(loop.Add(static_cast<FramePhase>(p), [&trace, names, p] { trace += names[p]; }));
    }
    // The fixed step is 0.02, so F and P run twice, for 0.04 of the 0.05.
    loop.Step(0.05); // 2 fixed steps, 0.01 left over
    EXPECT_EQ(trace, "IFPFPUTWLRE");
    trace.clear();
    loop.Step(0.01); // the remainder makes one more
    EXPECT_EQ(trace, "IFPUTWLRE");
    EXPECT_EQ(loop.FixedStepsLastFrame(), 1);
}

TEST(FrameLoop, AddAndRemoveDuringAPhaseTakeEffectSafely)
{
    auto& loop = FrameLoop::Main();
    std::vector<int> calls;
    FrameLoop::Registration second;
    FrameLoop::Registration added;
    FrameLoop::Registration first = loop.Add(FramePhase::Update, [&] {
        calls.push_back(1);
        second.Reset(); // removes a later callback of the same run
        if (!added.IsActive()) {
            added = loop.Add(FramePhase::Update, [&] { calls.push_back(3); });
        }
    });
    second = loop.Add(FramePhase::Update, [&] { calls.push_back(2); });
    loop.Step(0.016);
    // The second callback was removed before its turn, and the one added during the phase waits
    // for the next frame.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    loop.Step(0.016);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(FrameLoop, OrderSortsInsideAPhaseAndAThrowingCallbackDoesNotStopTheFrame)
{
    auto& loop = FrameLoop::Main();
    std::string trace;
    // Lower order values run first, whatever the order of registration.
    auto late = loop.Add(FramePhase::Update, [&] { trace += "b"; }, 10);
    auto early = loop.Add(FramePhase::Update, [&] { trace += "a"; throw std::runtime_error("x"); }, -10);
    loop.Step(0.016);
    EXPECT_EQ(trace, "ab");
}
