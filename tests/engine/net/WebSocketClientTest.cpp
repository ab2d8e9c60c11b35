/*
 * Runs WebSocketClient against a WebSocketTestServer inside the test process and checks
 * connecting, messages, closing, TLS and destruction. A test gives the server a handler that plays
 * the remote side, calls Connect, and pumps until the returned task completes before it looks at
 * the outcome. Later events arrive through the message and closed handlers, which collect them in
 * local vectors. Failures are expected inside the returned tasks, so the tests read them with
 * GetResult or FailureOf.
 */
#include "engine/net/WebSocketClient.h"
#include "engine/net/WebSocketUrl.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/WebSocketTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::WebSocketClient;
using Engine::WebSocketCloseStatus;
using Engine::WebSocketRequest;
using Engine::WebSocketState;
using NetTesting::Bytes;
using NetTesting::FailureOf;
using NetTesting::PumpUntil;
using NetTesting::WebSocketTestServer;

using WebSocketClientTest = AsyncTesting::AsyncTest;

// Checks the parts that the connection and the Host header are built from, including the defaults
// for a missing port or path.
TEST(WebSocketUrlTest, TakesAddressesApart)
{
    // With no port given, wss means 443, and the header leaves that default out. The fragment
    // (#top) is dropped from the target, the query stays, and the host keeps its capitals.
    const auto hub = Engine::WebSocketUrl::Parse("wss://Example.test/hubs/game?room=1#top");
    EXPECT_TRUE(hub.secure);
    EXPECT_EQ(hub.host, "Example.test");
    EXPECT_EQ(hub.port, 443);
    EXPECT_EQ(hub.target, "/hubs/game?room=1");
    EXPECT_EQ(hub.HostHeader(), "Example.test");

    // An http address is taken as an unsecured WebSocket one. The missing path becomes "/", and
    // the explicit port shows up in the header.
    const auto local = Engine::WebSocketUrl::Parse("http://127.0.0.1:5001");
    EXPECT_FALSE(local.secure);
    EXPECT_EQ(local.port, 5001);
    EXPECT_EQ(local.target, "/");
    EXPECT_EQ(local.HostHeader(), "127.0.0.1:5001");

    // The brackets around an IPv6 address are removed from the host and put back in the header,
    // where they keep the address apart from the port.
    EXPECT_EQ(Engine::WebSocketUrl::Parse("ws://[::1]:81/h").host, "::1");
    EXPECT_EQ(Engine::WebSocketUrl::Parse("ws://[::1]:81/h").HostHeader(), "[::1]:81");
    // The scheme matches in any case, and a query straight after the host gets a "/" in front.
    EXPECT_EQ(Engine::WebSocketUrl::Parse("HTTPS://h?x").target, "/?x");

    // Refused here are an unknown or missing scheme, an empty host, user credentials, ports
    // outside 1 to 65535, ports that are not all digits or are empty, and an unclosed bracket.
    for (const char* bad : {"ftp://h/", "h/path", "ws:///path", "ws://user:secret@h/", "ws://h:0/", "ws://h:65536/",
                            "ws://h:8x/", "ws://h:/", "ws://[::1/"}) {
        EXPECT_THROW(Engine::WebSocketUrl::Parse(bad), Engine::ArgumentException) << bad;
    }
}

TEST_F(WebSocketClientTest, CarriesHeadersAndMessagesBothWays)
{
    // Echoes until Read returns nothing, which ends the loop and the handler.
    WebSocketTestServer server([](WebSocketTestServer::Connection& c) {
        while (auto message = c.Read()) {
            c.Write(*message);
        }
    });
    WebSocketClient client;
    std::vector<std::vector<std::uint8_t>> received;
    client.SetMessageHandler([&](std::vector<std::uint8_t> m) { received.push_back(std::move(m)); });

    WebSocketRequest request{server.Url("/echo?x=1"), {}};
    request.AddHeader("X-Test", "one");
    Engine::Task<void> connect = client.Connect(request);
    ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); }));
    ASSERT_TRUE(connect.IsSucceeded()) << FailureOf(connect);
    EXPECT_EQ(client.State(), WebSocketState::Open);

    // Send returns a task to watch while Enqueue is called without one; mixing them shows that
    // both keep a single order.
    Engine::Task<void> first = client.Send(Bytes("first"));
    client.Enqueue(Bytes("second"));
    ASSERT_TRUE(PumpUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_EQ(received[0], Bytes("first"));
    EXPECT_EQ(received[1], Bytes("second"));

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/echo?x=1");
    // Sent as X-Test and looked up as x-test, since header names ignore case.
    EXPECT_EQ(server.Requests()[0].Header("x-test"), "one");
}

TEST_F(WebSocketClientTest, ReportsHowAnOpenConnectionEnded)
{
    // The code and reason are compared only when failed is false; a failed end is checked for an
    // error text instead.
    struct Case {
        const char* name;
        std::function<void(WebSocketTestServer::Connection&)> end;
        bool failed;
        std::uint16_t code;
        std::string reason;
    };
    // A close frame without a code is reported as 1005, the number the protocol reserves for "no
    // status received". It never travels in a frame itself.
    const std::vector<Case> cases = {
        {"server closes", [](auto& c) { c.Close(4000, "bye"); }, false, 4000, "bye"},
        {"server drops", [](auto& c) { c.Drop(); }, true, 0, ""},
        {"server closes without a code", [](auto& c) { c.Close(0); }, false, 1005, ""},
    };
    for (const Case& c : cases) {
        WebSocketTestServer server([&](WebSocketTestServer::Connection& connection) {
            // Waits for one message before ending, so that the connection is known to be open and
            // the end is not mistaken for a failed connect.
            if (connection.Read()) {
                c.end(connection);
            }
        });
        WebSocketClient client;
        std::vector<WebSocketCloseStatus> closed;
        client.SetClosedHandler([&](const WebSocketCloseStatus& s) { closed.push_back(s); });
        Engine::Task<void> connect = client.Connect({server.Url(), {}});
        ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); })) << c.name;
        client.Enqueue(Bytes("end now"));
        ASSERT_TRUE(PumpUntil([&] { return !closed.empty(); })) << c.name;
        // Gives a second notification the chance to arrive, so the count of one below means
        // something.
        Step(2);
        ASSERT_EQ(closed.size(), 1u) << c.name;
        EXPECT_EQ(closed[0].failed, c.failed) << c.name << ": " << closed[0].error;
        if (!c.failed) {
            EXPECT_EQ(closed[0].code, c.code) << c.name;
            EXPECT_EQ(closed[0].reason, c.reason) << c.name;
        } else {
            EXPECT_FALSE(closed[0].error.empty()) << c.name;
        }
        EXPECT_EQ(client.State(), WebSocketState::Closed) << c.name;
        // Sending after the end does not throw at the call: the task comes back already faulted,
        // and GetResult raises the error.
        Engine::Task<void> late = client.Send(Bytes("late"));
        EXPECT_TRUE(late.IsFaulted()) << c.name;
        EXPECT_THROW(late.GetResult(), Engine::WebSocketException) << c.name;
    }
}

TEST_F(WebSocketClientTest, ClosesWithTheCloseHandshake)
{
    // Declared before the server, so it outlives the handler that refers to it.
    NetTesting::Channel<bool> serverSawEnd;
    WebSocketTestServer server([&](WebSocketTestServer::Connection& c) {
        while (c.Read()) {
        }
        serverSawEnd.Push(true);
    });
    WebSocketClient client;
    std::vector<WebSocketCloseStatus> closed;
    client.SetClosedHandler([&](const WebSocketCloseStatus& s) { closed.push_back(s); });
    Engine::Task<void> connect = client.Connect({server.Url(), {}});
    ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); }));

    Engine::Task<void> sent = client.Send(Bytes("last words"));
    // Called while the message may still be on its way. The state changes to Closing at once, yet
    // the earlier send must still succeed before the close completes.
    Engine::Task<void> close = client.Close();
    EXPECT_EQ(client.State(), WebSocketState::Closing);
    ASSERT_TRUE(PumpUntil([&] { return close.IsCompleted(); }));
    EXPECT_TRUE(sent.IsSucceeded());
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0].failed) << closed[0].error;
    // 1000 is the protocol's code for a normal closure.
    EXPECT_EQ(closed[0].code, 1000);
    EXPECT_TRUE(serverSawEnd.Pop());
}

TEST_F(WebSocketClientTest, ConnectFailsWithTheReason)
{
    // Answers the upgrade request with 401 instead of switching protocols, and the status has to
    // appear in the error text.
    WebSocketTestServer refusing([](auto&) {}, {.refuseWithStatus = 401});
    WebSocketClient declined;
    Engine::Task<void> refused = declined.Connect({refusing.Url(), {}});
    ASSERT_TRUE(PumpUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(refused.GetResult(), Engine::WebSocketException);
    EXPECT_NE(FailureOf(refused).find("HTTP 401"), std::string::npos) << FailureOf(refused);

    // Nobody listens on a port just freed.
    std::string freed;
    {
        // Built only to obtain a port number; leaving the block destroys the server and gives the
        // port back.
        WebSocketTestServer gone([](auto&) {});
        freed = gone.Url();
    }
    WebSocketClient nowhere;
    Engine::Task<void> unreachable = nowhere.Connect({freed, {}});
    ASSERT_TRUE(PumpUntil([&] { return unreachable.IsCompleted(); }));
    EXPECT_THROW(unreachable.GetResult(), Engine::WebSocketException);

    WebSocketClient wrongScheme;
    Engine::Task<void> notWebSocket = wrongScheme.Connect({"ftp://127.0.0.1/", {}});
    // There is no pumping before this line, so the task must already hold its error when Connect
    // returns.
    EXPECT_THROW(notWebSocket.GetResult(), Engine::ArgumentException);

    // A header value that would start a header of its own is refused, and the message does not repeat it.
    WebSocketClient injected;
    Engine::Task<void> split = injected.Connect({refusing.Url(), {{"Authorization", "Bearer s3cret\r\nX-Evil: 1"}}});
    EXPECT_THROW(split.GetResult(), Engine::ArgumentException);
    EXPECT_EQ(FailureOf(split).find("s3cret"), std::string::npos);
    // The one request is the declined one from the start of the test, so the call with the split
    // header sent nothing.
    EXPECT_EQ(refusing.Requests().size(), 1u);
}

// Certificate checks: the chain must lead to a trusted certificate, and the certificate must name the host.
TEST_F(WebSocketClientTest, SecureConnectionsCheckTheServerCertificate)
{
    // The cases below hold references to these two certificates, so they have to live as long as
    // the table.
    const auto forLoopback = NetTesting::MakeTestCertificate("IP:127.0.0.1");
    const auto forOtherHost = NetTesting::MakeTestCertificate("DNS:other.test");
    struct Case {
        const char* name;
        const NetTesting::TestCertificate& served;
        // The certificate doubles as its own trust anchor: passing the served PEM here makes the
        // chain check succeed and leaves the host name as the only thing that can fail.
        std::string trusted;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"trusted and for this host", forLoopback, forLoopback.certificatePem, true},
        {"not trusted", forLoopback, "", false},
        {"trusted but for another host", forOtherHost, forOtherHost.certificatePem, false},
    };
    for (const Case& c : cases) {
        WebSocketTestServer server(
            [](WebSocketTestServer::Connection& connection) {
                while (auto m = connection.Read()) {
                    connection.Write(*m);
                }
            },
            {.tls = WebSocketTestServer::Tls{c.served.certificatePem, c.served.privateKeyPem}});
        WebSocketClient client(WebSocketClient::Options{.trustedCertificates = c.trusted});
        std::vector<std::vector<std::uint8_t>> received;
        client.SetMessageHandler([&](std::vector<std::uint8_t> m) { received.push_back(std::move(m)); });
        Engine::Task<void> connect = client.Connect({server.Url(), {}});
        ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); })) << c.name;
        EXPECT_EQ(connect.IsSucceeded(), c.opens) << c.name << ": " << FailureOf(connect);
        if (c.opens) {
            client.Enqueue(Bytes("over tls"));
            ASSERT_TRUE(PumpUntil([&] { return !received.empty(); })) << c.name;
            EXPECT_EQ(received[0], Bytes("over tls"));
        } else {
            // A refused certificate must stop the client before it sends its HTTP request, which
            // could carry headers such as credentials.
            EXPECT_TRUE(server.Requests().empty()) << c.name << ": the upgrade went out over an unchecked channel";
        }
    }
}

// Destroying a client, opening or open, leaves no task waiting.
TEST_F(WebSocketClientTest, DestroyingTheClientCancelsWhatWaits)
{
    // Holds the server's handler back so that it cannot finish the close handshake while the
    // client is being destroyed.
    NetTesting::Channel<bool> release;
    WebSocketTestServer server([&](WebSocketTestServer::Connection& c) {
        c.Read();
        release.Pop();
    });
    // The tasks are declared outside the blocks so that they can be examined after their client is
    // gone.
    Engine::Task<void> connect;
    Engine::Task<void> close;
    {
        WebSocketClient client;
        // The client dies straight after this call, with no pumping in between, so the connect is
        // still under way.
        connect = client.Connect({server.Url(), {}});
    }
    Step(2);
    EXPECT_TRUE(connect.IsCanceled());

    {
        WebSocketClient client;
        connect = client.Connect({server.Url(), {}});
        ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); }));
        // Satisfies the handler's Read and moves it on to wait at release, so the close that
        // follows gets no answer from the server.
        client.Enqueue(Bytes("hold"));
        close = client.Close();
    }
    // One push for each connection, since the first may also have reached the handler. Without
    // enough of them a handler would stay blocked in Pop.
    release.Push(true);
    release.Push(true);
    Step(2);
    EXPECT_TRUE(close.IsCompleted());
}

} // namespace
