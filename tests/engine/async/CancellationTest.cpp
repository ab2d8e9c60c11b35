/*
 * Checks that cancelling a source runs the callbacks registered on its token once each, in order
 * of registration.
 */
#include "engine/async/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(CancellationTest, CancelRunsLiveRegistrationsOnceInOrder)
{
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    std::string calls;
    auto first = token.Register([&] { calls += "1"; });
    auto dropped = token.Register([&] { calls += "x"; });
    auto second = token.Register([&] { calls += "2"; });
    // Withdrawn before the cancel, so its x must be missing from the trace.
    dropped.Reset();
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, "12");
    EXPECT_TRUE(token.IsCancellationRequested());
    auto late = token.Register([&] { calls += "3"; });
    EXPECT_EQ(calls, "123") << "registering on a cancelled token runs at once";

    // A token made without a source has nothing that could cancel it, and reports so.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
}
