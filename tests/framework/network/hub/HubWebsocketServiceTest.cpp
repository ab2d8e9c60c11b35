/*
 * Runs the hub service against a real websocket server in the same process, checking what goes
 * over the wire, what the returned tasks yield and what is logged. The fixture's server answers
 * numbered invocations and hands the raw bytes of the unnumbered ones to the test through a
 * channel. A test starts the server, then makes the service from its address, then opens the
 * connection. Task completions are waited for by pumping, while bytes seen by the server are
 * popped from the channel. At teardown the captured log is searched for the access token.
 */
#include "framework/network/hub/HubWebsocketService.h"

#include "engine/core/Log.h"
#include "engine/net/HubProtocol.h"
#include "framework/core/root/LogService.h"
#include "framework/core/root/VantorVersion.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/HubTestPeer.h"
#include "tests/support/NetTestSupport.h"
#include "tests/support/WebSocketTestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::MessagePackValue;
using Kelvane::Scripts::Network::Hub::HubWebsocketService;
using Kelvane::Scripts::Network::Hub::ServiceStatus;
using NetTesting::Channel;
using NetTesting::FailureOf;
using NetTesting::HubTestPeer;
using NetTesting::PumpUntil;
using NetTesting::WebSocketTestServer;
using A = MessagePackValue::Array;

// TearDown searches the log for this exact text, so it has to be distinctive enough never to occur
// in an ordinary log line.
constexpr const char* Token = "tok-7f3a9c-SECRET";

// A hub server that answers "Add" with the sum of its arguments and "Fail" with an error, and reports
// every fire-and-forget message it receives, as the bytes of the socket message that carried it.
class ServiceTest : public AsyncTesting::AsyncTest {
protected:
    // The service goes first, while the server it talks to still exists. The log is scanned only
    // after both are gone, so that lines written during their shutdown are checked too.
    void TearDown() override
    {
        service.reset();
        server.reset();
        for (const Engine::LogEntry& entry : log.Entries()) {
            EXPECT_EQ(entry.text.find(Token), std::string::npos) << "the token reached the log: " << entry.text;
        }
        AsyncTest::TearDown();
    }

    // Must run before MakeService, which asks the server for its address. A given afterHandshake
    // replaces the answering loop completely: nothing is then answered or pushed to `sent` unless
    // the callback does it itself. A connection that fails the handshake reaches neither.
    void StartServer(std::function<void(HubTestPeer&)> afterHandshake = {})
    {
        server = std::make_unique<WebSocketTestServer>([this, afterHandshake](WebSocketTestServer::Connection& c) {
            HubTestPeer peer(c);
            if (!peer.Handshake()) {
                return;
            }
            if (afterHandshake) {
                afterHandshake(peer);
                return;
            }
            while (auto call = peer.NextInvocation()) {
                // A call without an invocation id expects no answer, so it is recorded instead.
                // Numbered calls never reach `sent`.
                if (!call->invocationId) {
                    sent.Push(peer.LastMessageBytes());
                } else if (call->target == "Add") {
                    peer.Complete(*call->invocationId, call->arguments[0].AsInt64() + call->arguments[1].AsInt64());
                } else {
                    peer.CompleteWithError(*call->invocationId, "boom");
                }
            }
        });
    }

    // Leaves the service in the Initialized state and not yet connected; Open makes the
    // connection.
    void MakeService()
    {
        service =
            std::make_unique<HubWebsocketService>(std::make_shared<Kelvane::Scripts::LocalData::KelvaneLocalData>(),
                                                  std::make_shared<Kelvane::Scripts::LogService>());
        service->Init(server->Url(), Token);
    }

    // For tests that need a working connection. An ASSERT that fails in here returns from this
    // helper only, not from the test that called it.
    void Open()
    {
        Engine::Task<void> open = service->OpenConnection();
        ASSERT_TRUE(PumpUntil([&] { return open.IsCompleted(); }));
        ASSERT_TRUE(open.IsSucceeded()) << FailureOf(open);
    }

    Engine::LogCapture log;
    std::unique_ptr<WebSocketTestServer> server;
    std::unique_ptr<HubWebsocketService> service;
    // Declared last, so it would be destroyed before the server whose handler pushes into it; the
    // resets in TearDown end the server first.
    Channel<std::vector<std::uint8_t>> sent;
};

TEST_F(ServiceTest, OpensWithTheTokenAndVersionOnTheRequest)
{
    StartServer();
    MakeService();
    std::vector<ServiceStatus> states;
    // Init has already run by now, yet Initialized is expected as the first entry: subscribing
    // delivers the current value at once, and changes follow.
    auto watch = service->State().Subscribe([&](ServiceStatus s) { states.push_back(s); });
    Open();

    EXPECT_EQ(states, (std::vector<ServiceStatus>{ServiceStatus::Initialized, ServiceStatus::Connected}));
    ASSERT_EQ(server->Requests().size(), 1u);
    const NetTesting::UpgradeRequest request = server->Requests()[0];
    EXPECT_EQ(request.Header("Authorization"), std::string("Bearer ") + Token);
    EXPECT_EQ(request.Header("game-version"), Kelvane::Scripts::VantorVersion::Version());
    EXPECT_EQ(request.target, "/hub") << "the token never travels in the address";
    EXPECT_TRUE(log.Contains("[SignalR] OpenConnection"));
    EXPECT_TRUE(log.Contains("[SignalR] connected to " + server->Url()));
}

TEST_F(ServiceTest, SendsAndInvocationsBeforeOpeningAreDroppedWithAWarning)
{
    StartServer();
    MakeService();
    // Neither call is an error for the caller. The send gives a task that has already succeeded,
    // and the invocation gives 0, the default int, rather than 2 + 3 = 5. Each logs one warning,
    // hence the count of two.
    Engine::Task<void> early = service->SendAsync("Move", {1});
    Engine::Task<int> earlyCall = service->InvokeAsync<int>("Add", {2, 3});
    EXPECT_TRUE(early.IsSucceeded());
    EXPECT_EQ(earlyCall.GetResult(), 0);
    EXPECT_EQ(log.Count("Not in Connected state! Current state: Initialized"), 2u);

    // The first message the hub sees is the one sent once connected.
    Open();
    // A marker makes the absence testable: had Move been queued until the connection opened, it
    // would come out of the channel before Marker.
    Engine::Task<void> marker = service->SendAsync("Marker", {});
    const auto first = sent.Pop();
    ASSERT_TRUE(first.has_value());
    // The popped bytes are a whole socket message; the reader takes off the framing, because Parse
    // wants the payload alone.
    Engine::HubFrameReader reader;
    reader.Append(*first);
    const auto payload = reader.Next();
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(std::get<Engine::HubInvocation>(Engine::HubProtocol::Parse(*payload)).target, "Marker");
}

TEST_F(ServiceTest, ASendArrivesFramedAsTheProtocolSaysAndInvocationsGetTheirAnswers)
{
    StartServer();
    MakeService();
    Open();

    Engine::Task<void> move = service->SendAsync("Move", {1, "up"});
    // The bytes are awaited before anything is pumped, so sending must not depend on the test's
    // pump. The task's own completion is pumped for further down.
    const auto bytes = sent.Pop();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x0f, 0x96, 0x01, 0x80, 0xc0, 0xa4, 'M', 'o', 'v', 'e', 0x92, 0x01,
                                                 0xa2, 'u', 'p', 0x90}));
    ASSERT_TRUE(PumpUntil([&] { return move.IsCompleted(); }));
    EXPECT_TRUE(move.IsSucceeded());

    // Both calls are in flight together, so each answer has to find its own task by invocation id:
    // 2 + 3 gives 5 to one, and the error goes to the other with the server's text unchanged.
    Engine::Task<int> sum = service->InvokeAsync<int>("Add", {2, 3});
    Engine::Task<int> failure = service->InvokeAsync<int>("Fail", {});
    ASSERT_TRUE(PumpUntil([&] { return sum.IsCompleted() && failure.IsCompleted(); }));
    EXPECT_EQ(sum.GetResult(), 5);
    EXPECT_THROW(failure.GetResult(), Engine::HubException);
    EXPECT_EQ(FailureOf(failure), "boom");
}

// The hub ends the connection while an invocation waits: the state says so, the invocation fails, later
// sends are dropped, and the service's log names what happened.
TEST_F(ServiceTest, AServerCloseOrADropReachesTheStateAndFailsWaitingInvocations)
{
    // `end` runs on the hub's side and decides how the connection finishes. `logged` is a fragment
    // to look for, not a whole line.
    struct Case {
        const char* name;
        std::function<void(HubTestPeer&)> end;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"close message", [](HubTestPeer& p) { p.SendClose(); }, "[SignalR] closed connection to "},
        {"close message with an error", [](HubTestPeer& p) { p.SendClose("shutting down"); },
         " error: The server closed the connection with the following error: shutting down"},
        {"socket closed", [](HubTestPeer& p) { p.Socket().Close(1000); }, "[SignalR] closed connection to "},
        {"dropped", [](HubTestPeer& p) { p.Socket().Drop(); }, " error: "},
    };
    for (const Case& c : cases) {
        // Cases share expected fragments, so a line left from an earlier case could satisfy a
        // later one.
        log.Clear();
        StartServer([&](HubTestPeer& peer) {
            // Waiting for the invocation first guarantees that the connection ends while the call
            // is pending, not before it was sent.
            if (peer.NextInvocation()) {
                c.end(peer);
            }
        });
        MakeService();
        Open();
        Engine::Task<int> waiting = service->InvokeAsync<int>("Add", {1, 1});
        ASSERT_TRUE(PumpUntil([&] { return waiting.IsCompleted(); })) << c.name << ": the invocation hangs";
        // Even an orderly close without an error fails the waiting call, because its answer can no
        // longer come.
        EXPECT_THROW(waiting.GetResult(), Engine::HubException) << c.name;
        EXPECT_EQ(service->State().Value(), ServiceStatus::Closed) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;

        Engine::Task<void> late = service->SendAsync("Late", {});
        EXPECT_TRUE(late.IsSucceeded()) << c.name;
        EXPECT_TRUE(log.Contains("Not in Connected state! Current state: Closed")) << c.name;
        service.reset();
        server.reset();
    }
}

TEST_F(ServiceTest, ClosesAndOpensAgainWithWorkingSends)
{
    StartServer();
    MakeService();
    Open();
    Engine::Task<void> close = service->CloseConnection();
    ASSERT_TRUE(PumpUntil([&] { return close.IsCompleted(); }));
    EXPECT_TRUE(close.IsSucceeded()) << FailureOf(close);
    EXPECT_EQ(service->State().Value(), ServiceStatus::Closed);
    EXPECT_TRUE(log.Contains("[SignalR] CloseConnection"));
    EXPECT_TRUE(log.Contains("[SignalR] closed connection to " + server->Url()));

    // The close canceled the first connection's cancellation source; the new connection has its own.
    Open();
    // Init is not called a second time: the address and token given once also serve the second
    // connection.
    Engine::Task<void> again = service->SendAsync("Again", {});
    ASSERT_TRUE(sent.Pop().has_value());
    ASSERT_TRUE(PumpUntil([&] { return again.IsCompleted(); }));
    EXPECT_TRUE(again.IsSucceeded()) << "canceled: " << again.IsCanceled();
}

TEST_F(ServiceTest, AnOpeningTheServerRefusesFailsAndKeepsTheState)
{
    // The handler is empty because a refused upgrade never gets as far as a hub handshake. Open is
    // not used below, since it asserts success.
    server = std::make_unique<WebSocketTestServer>([](auto&) {}, WebSocketTestServer::Options{.refuseWithStatus = 401});
    MakeService();
    Engine::Task<void> open = service->OpenConnection();
    ASSERT_TRUE(PumpUntil([&] { return open.IsCompleted(); }));
    EXPECT_TRUE(open.IsFaulted());
    EXPECT_NE(FailureOf(open).find("HTTP 401"), std::string::npos);
    // A failed opening does not count as a close: the state stays at Initialized, not Closed.
    EXPECT_EQ(service->State().Value(), ServiceStatus::Initialized);
    EXPECT_EQ(server->Requests()[0].Header("Authorization"), std::string("Bearer ") + Token);
}

} // namespace
