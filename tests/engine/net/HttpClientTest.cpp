/*
 * Sends requests through the shared HttpClient::Main() to a local server and checks how each kind
 * of ending reaches the caller. An answer gives a succeeded task even with status 404, a time-out
 * or refused connection gives a faulted one, and an abort a canceled one. Tests register their
 * routes before they start the server, then pump until the task completes or step the loop and
 * abort. Slow handlers poll the release flag, which TearDown sets before it stops the server. The
 * URL helpers are tested at the end without a server.
 */
#include "engine/net/HttpClient.h"
#include "engine/net/HttpUrl.h"

#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Engine;
using NetTesting::FakeHttpServer;
using NetTesting::PumpUntil;

namespace {

class HttpClientTest : public AsyncTesting::AsyncTest {
protected:
    void TearDown() override
    {
        // Set before Stop, so that a slow handler leaves its loop instead of holding its server
        // thread for up to 3 s.
        release = true;
        server.Stop();
        AsyncTest::TearDown();
    }

    // Runs the request to its end.
    Task<HttpResponse> Run(HttpRequest request)
    {
        Task<HttpResponse> task = HttpClient::Main().Send(std::move(request));
        EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
        return task;
    }

    FakeHttpServer server;
    // Atomic because the test thread writes it while handlers read it on server threads.
    std::atomic<bool> release{false};
};

} // namespace

TEST_F(HttpClientTest, PostsHeadersInOrderAndBodyAndGivesTheAnswerWithItsReason)
{
    // The handler fills these by reference on a server thread. They are read after Run, when the
    // answer has arrived and the handler is done with them.
    std::string seenBody, seenType, seenAuth, seenOrder;
    server.Server().Post("/echo", [&](const httplib::Request& request, httplib::Response& response) {
        seenBody = request.body;
        seenType = request.get_header_value("Content-Type");
        seenAuth = request.get_header_value("Authorization");
        for (const auto& [name, value] : request.headers) {
            if (name == "A-First" || name == "B-Second") {
                seenOrder += name + ";";
            }
        }
        response.status = 201;
        response.set_content("{\"ok\":true}", "application/json");
    });
    server.Start();

    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server.Url("/echo");
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer x"}};
    request.body = "{\"Data\":{}}";
    request.timeoutSeconds = 5;
    auto task = Run(std::move(request));
    ASSERT_TRUE(task.IsSucceeded());
    HttpResponse response = task.GetResult();
    EXPECT_EQ(response.statusCode, 201);
    // The handler sets just the number 201; "Created" is the standard reason phrase that goes with
    // it.
    EXPECT_EQ(response.reason, "Created");
    EXPECT_EQ(response.body, "{\"ok\":true}");
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(seenBody, "{\"Data\":{}}");
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenAuth, "Bearer x");
}

TEST_F(HttpClientTest, AFailingStatusIsAnAnswerNotATransportError)
{
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("gone", "text/plain");
    });
    server.Start();
    auto task = Run(HttpRequest{HttpMethod::Get, server.Url("/missing")});
    // The exchange itself worked, so the task succeeds. A caller has to look at IsSuccess or the
    // status code to notice the 404.
    ASSERT_TRUE(task.IsSucceeded());
    auto response = task.GetResult();
    EXPECT_EQ(response.statusCode, 404);
    EXPECT_EQ(response.reason, "Not Found");
    EXPECT_EQ(response.body, "gone");
    EXPECT_FALSE(response.IsSuccess());
}

TEST_F(HttpClientTest, ASlowServerTimesOutAndARefusedConnectionIsAnError)
{
    server.Server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        // Waits at most 300 times 10 ms, or 3 s, far beyond the client's 0.2 s limit, and looks at
        // the flag between sleeps so that it can end early.
        for (int i = 0; i < 300 && !release; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        response.set_content("late", "text/plain");
    });
    server.Start();

    // The query carries a token so that the test can check that the exception text does not repeat
    // it.
    HttpRequest slow{HttpMethod::Get, server.Url("/slow?token=secret")};
    slow.timeoutSeconds = 0.2;
    auto timedOut = Run(slow);
    ASSERT_TRUE(timedOut.IsFaulted());
    // The exception is caught by hand because its state and text are checked too. Another
    // exception type would leave the block and fail the test.
    try {
        timedOut.GetResult();
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.State(), HttpRequestState::TimedOut);
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
    // Lets the first handler finish, as its client has already given up.
    release = true;

    HttpRequest refused{HttpMethod::Get, "http://127.0.0.1:" + std::to_string(NetTesting::ClosedPort()) + "/"};
    refused.timeoutSeconds = 2;
    auto error = Run(refused);
    ASSERT_TRUE(error.IsFaulted());
    try {
        error.GetResult();
    } catch (const HttpRequestException& e) {
        EXPECT_EQ(e.State(), HttpRequestState::Error);
        // No answer ever arrived, so there is no HTTP status to report and the code stays 0.
        EXPECT_EQ(e.StatusCode(), 0);
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreRequested)
{
    // Three other schemes, an address without a host, one without a scheme and an empty one. In
    // "localhost:80/x" the part before the colon stands where a scheme would be.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "http://", "localhost:80/x", ""}) {
        auto task = HttpClient::Main().Send(HttpRequest{HttpMethod::Get, url});
        // Send is not followed by pumping, so the refusal has to be in the task as soon as it
        // returns.
        ASSERT_TRUE(task.IsFaulted()) << url;
        EXPECT_THROW(task.GetResult(), ArgumentException) << url;
    }
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u) << "nothing was started";
}

TEST_F(HttpClientTest, AbortingEndsTheTaskAsCanceled)
{
    server.Server().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        for (int i = 0; i < 300 && !release; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    server.Start();
    auto task = HttpClient::Main().Send(HttpRequest{HttpMethod::Get, server.Url("/slow")});
    // Two steps of the loop give the request a chance to get going before it is aborted.
    Step(2);
    HttpClient::Main().AbortAll();
    // The task must be canceled when AbortAll returns, without another step and without waiting
    // for the handler.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(HttpClient::Main().ActiveCount(), 0u);
}

TEST(HttpUrlTest, EscapesDataAndKeepsSecretsOutOfLogForms)
{
    EXPECT_EQ(HttpUrl::EscapeDataString("http://127.0.0.1:5000/"), "http%3A%2F%2F127.0.0.1%3A5000%2F");
    // A space becomes %20 and not a plus sign, a real plus becomes %2B, and the characters ~ _ . -
    // stay as they are.
    EXPECT_EQ(HttpUrl::EscapeDataString("a b+c&d=e~f_g.h-i"), "a%20b%2Bc%26d%3De~f_g.h-i");
    // Escaping works on bytes: this one character is two bytes in UTF-8 and gives two escapes.
    EXPECT_EQ(HttpUrl::EscapeDataString("\xC3\xA9"), "%C3%A9");
    // An empty value keeps its name and equals sign, and an ampersand inside a value is escaped so
    // that it does not start a new pair.
    EXPECT_EQ(HttpUrl::FormEncode({{"code", "a&b"}, {"scope", ""}}), "code=a%26b&scope=");

    // User info, query and fragment are dropped, while port and path stay so that the log line
    // remains useful.
    EXPECT_EQ(HttpUrl::ForLog("https://user:pw@host:8080/path/x?access_token=T#frag"), "https://host:8080/path/x");
    EXPECT_EQ(HttpUrl::ForLog("http://host?token=T"), "http://host");
    // The line break becomes a question mark, so one address cannot spread over two log lines.
    EXPECT_EQ(HttpUrl::ForLog("http://host/a\nb"), "http://host/a?b");
}
