#include "engine/net/LoopbackListener.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using NetTesting::PumpUntil;

namespace {

// A browser: a plain GET of the listener, from the test's thread (the listener answers on its own).
httplib::Result Visit(uint16_t port, const std::string& target)
{
    // The short timeouts turn a closed or silent port into a false Result, which the tests read as
    // "nobody answered".
    httplib::Client browser("127.0.0.1", port);
    browser.set_connection_timeout(2);
    browser.set_read_timeout(2);
    return browser.Get(target.c_str());
}

// Needs exactly one code, so a missing one (count 0) and a repeated one (count 2) both get 400 and
// leave the wait running.
LoopbackListener::Verdict AcceptWithCode(const LoopbackRequest& request)
{
    if (request.Count("code") == 1) {
        return {true, {200, "<p>Please return to the app.</p>"}};
    }
    return {false, {400, "<p>refused</p>"}};
}

class LoopbackListenerTest : public AsyncTesting::AsyncTest {};

} // namespace

TEST_F(LoopbackListenerTest, TheFirstAcceptedRequestEndsTheWaitAndLaterOnesGetAnErrorPage)
{
    // Port 0 lets the system pick a free port, so the real number has to be read back from Port().
    LoopbackListener listener(0, "/", AcceptWithCode);
    ASSERT_GT(listener.Port(), 0);
    auto wait = listener.Wait(30);

    // The query alone would satisfy AcceptWithCode, so the 404 comes from the path.
    auto otherPath = Visit(listener.Port(), "/favicon.ico?code=x");
    ASSERT_TRUE(otherPath);
    EXPECT_EQ(otherPath->status, 404);
    auto refused = Visit(listener.Port(), "/?state=only");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(refused->body, "<p>refused</p>");
    Step(3);
    EXPECT_FALSE(wait.IsCompleted()) << "the wait goes on after refused requests";

    // Percent escapes must arrive decoded: 4%2F0Ab%2B becomes 4/0Ab+ and s%20t becomes "s t".
    auto accepted = Visit(listener.Port(), "/?code=4%2F0Ab%2B&state=s%20t");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    EXPECT_EQ(accepted->body, "<p>Please return to the app.</p>");
    ASSERT_TRUE(PumpUntil([&] { return wait.IsCompleted(); }));
    LoopbackRequest request = wait.GetResult();
    EXPECT_EQ(request.path, "/");
    ASSERT_NE(request.Find("code"), nullptr);
    EXPECT_EQ(*request.Find("code"), "4/0Ab+");
    EXPECT_EQ(*request.Find("state"), "s t");

    auto late = Visit(listener.Port(), "/?code=again");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 410);
    listener.Stop();
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(Visit(listener.Port(), "/?code=x")) << "the socket is closed";
}

TEST_F(LoopbackListenerTest, ABrowserThatNeverReturnsTimesOutAndClosesTheListener)
{
    LoopbackListener listener(0, "/", AcceptWithCode);
    auto wait = listener.Wait(0.25);
    ASSERT_TRUE(PumpUntil([&] { return wait.IsCompleted(); }));
    EXPECT_THROW(wait.GetResult(), LoopbackTimeoutException);
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(Visit(listener.Port(), "/?code=x"));
}

TEST_F(LoopbackListenerTest, AFixedPortIsBoundOnceAndABusyPortIsRefused)
{
    LoopbackListener first(0, "/", AcceptWithCode);
    // The first listener still holds this port, so the constructor itself throws.
    EXPECT_THROW(LoopbackListener(first.Port(), "/", AcceptWithCode), IOException);

    auto wait = first.Wait(0);
    first.Stop();
    EXPECT_TRUE(wait.IsCanceled()) << "stopping ends the wait";
}

TEST_F(LoopbackListenerTest, HostileRequestsGetErrorPagesAndNothingBreaks)
{
    LoopbackListener listener(0, "/", AcceptWithCode);
    auto wait = listener.Wait(30);
    auto tooLong = Visit(listener.Port(), "/?code=" + std::string(20000, 'a'));
    // Either a dropped connection or an error status passes.
    EXPECT_TRUE(!tooLong || tooLong->status >= 400);
    auto repeated = Visit(listener.Port(), "/?code=a&code=b");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->status, 400);
    httplib::Client browser("127.0.0.1", listener.Port());
    // The same query sent as a GET would be accepted, so the method is what earns the error.
    auto post = browser.Post("/?code=a", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_GE(post->status, 400);
    Step(3);
    EXPECT_FALSE(wait.IsCompleted());
    listener.Stop();
}
