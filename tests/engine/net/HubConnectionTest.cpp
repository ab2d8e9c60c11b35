/*
 * Connects HubConnection to scripted WebSocket servers and checks what the caller sees in its
 * tasks, events, state and log. A server script is a lambda that reads the handshake and calls
 * through HubTestPeer and then writes answers, broken bytes or nothing. The test drives the client
 * by pumping the loop, and time-outs follow the frame time it passes in, so seconds go by without
 * real waiting. Tests that need an open connection call Watch before Connect, so that no event is
 * missed.
 */
#include "engine/net/HubConnection.h"
#include "engine/core/Log.h"
#include "engine/net/HubProtocol.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/HubTestPeer.h"
#include "tests/support/NetTestSupport.h"
#include "tests/support/WebSocketTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::HubConnection;
using Engine::HubConnectionOptions;
using Engine::HubConnectionState;
using Engine::HubException;
using Engine::MessagePackValue;
using NetTesting::Channel;
using NetTesting::FailureOf;
using NetTesting::HubTestPeer;
using NetTesting::PumpUntil;
using NetTesting::WebSocketTestServer;
using A = MessagePackValue::Array;
using M = MessagePackValue::Map;

class HubConnectionTest : public AsyncTesting::AsyncTest {
protected:
    // Connects `hub` and pumps until it is Connected.
    void Connect(HubConnection& hub)
    {
        Engine::Task<void> connect = hub.ConnectAsync();
        ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); }));
        ASSERT_TRUE(connect.IsSucceeded()) << FailureOf(connect);
    }

    // Records the connection's events.
    void Watch(HubConnection& hub)
    {
        // The handlers capture the fixture. That works because the hubs are locals of a test and
        // are gone before the events list is.
        hub.OnClosed = [this](HubConnection&) { events.push_back("closed"); };
        hub.OnError = [this](HubConnection&, const std::string& error) { events.push_back("error: " + error); };
    }

    std::vector<std::string> events;
    Engine::LogCapture log;
};

TEST_F(HubConnectionTest, RefusedOrUnansweredHandshakeFailsTheOpening)
{
    WebSocketTestServer refusing([](WebSocketTestServer::Connection& c) {
        HubTestPeer peer(c);
        peer.ReadHandshake();
        // The bytes spell {"error":"no"} and end with 0x1e, the separator that closes a handshake
        // message. The word "no" comes back in the failure text below.
        c.Write(std::vector<std::uint8_t>{'{', '"', 'e', 'r', 'r', 'o', 'r', '"', ':', '"', 'n', 'o', '"', '}', 0x1e});
        c.Read();
    });
    HubConnection refused(refusing.Url());
    Watch(refused);
    // Opened by hand, since the Connect helper asserts success.
    Engine::Task<void> connect = refused.ConnectAsync();
    ASSERT_TRUE(PumpUntil([&] { return connect.IsCompleted(); }));
    EXPECT_THROW(connect.GetResult(), HubException);
    EXPECT_EQ(FailureOf(connect), "The server refused the handshake: no");
    EXPECT_EQ(refused.State(), HubConnectionState::Disconnected);

    // Tells the test that the server has the handshake, so the frames counted below fall in the
    // wait for the answer.
    Channel<bool> handshakeRead;
    WebSocketTestServer silent([&](WebSocketTestServer::Connection& c) {
        HubTestPeer peer(c);
        peer.ReadHandshake();
        handshakeRead.Push(true);
        c.Read();
    });
    HubConnection unanswered(silent.Url(), HubConnectionOptions{.handshakeTimeoutSeconds = 2});
    Watch(unanswered);
    connect = unanswered.ConnectAsync();
    // A zero wait makes Pop return at once, so the condition does not hold up the loop that has to
    // send the handshake.
    ASSERT_TRUE(PumpUntil([&] { return handshakeRead.Pop(std::chrono::milliseconds(0)).has_value(); }));
    // Five frames of a third of a second make about 1.67 s, still under the 2 s limit. The three
    // frames after the check bring it to about 2.67 s.
    loop.RunFrames(5, 1.0 / 3.0);
    EXPECT_FALSE(connect.IsCompleted()) << "gave up before the handshake time-out";
    loop.RunFrames(3, 1.0 / 3.0);
    ASSERT_TRUE(connect.IsCompleted());
    EXPECT_EQ(FailureOf(connect), "The server did not answer the handshake within 2 s");
    // Both hubs were watched, so this covers the refused opening as well as the unanswered one.
    EXPECT_TRUE(events.empty()) << "an opening that fails raises no event";
}

// Pings go out when the client has been quiet; a server that goes quiet ends the connection.
TEST_F(HubConnectionTest, KeepsTheConnectionAliveAndNoticesASilentServer)
{
    Channel<std::vector<std::uint8_t>> pings;
    WebSocketTestServer server([&](WebSocketTestServer::Connection& c) {
        HubTestPeer peer(c);
        peer.Handshake();
        // After the handshake the script reads but never writes, which is the silence that the
        // client has to notice.
        while (auto message = peer.Next(true)) {
            if (std::holds_alternative<Engine::HubPing>(*message)) {
                pings.Push(peer.LastMessageBytes());
            }
        }
    });
    // The keep-alive interval is shorter than the server time-out, so one run shows the ping first
    // and the time-out later.
    HubConnection hub(server.Url(), HubConnectionOptions{.keepAliveIntervalSeconds = 1, .serverTimeoutSeconds = 3});
    Watch(hub);
    Connect(hub);

    // About 1.33 s: past the 1 s keep-alive interval, well before the 3 s time-out.
    loop.RunFrames(4, 1.0 / 3.0);
    const auto ping = pings.Pop();
    ASSERT_TRUE(ping.has_value());
    // Length 2, then a MessagePack array with one element, then message type 6 for a ping.
    EXPECT_EQ(*ping, (std::vector<std::uint8_t>{0x02, 0x91, 0x06}));
    EXPECT_TRUE(events.empty());

    // Ten frames in all make about 3.33 s. The ping the client sent does not count as a sign of
    // life from the server.
    loop.RunFrames(6, 1.0 / 3.0);
    // A time-out raises the error event alone, without a closed event beside it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "error: Server timeout (3 s) elapsed without receiving a message from the server");
    EXPECT_EQ(hub.State(), HubConnectionState::Disconnected);
}

// One completion split over two WebSocket messages, then two completions in one.
TEST_F(HubConnectionTest, ReadsMessagesSplitAcrossAndSharingSocketMessages)
{
    WebSocketTestServer server([](WebSocketTestServer::Connection& c) {
        HubTestPeer peer(c);
        peer.Handshake();
        std::vector<std::string> ids;
        // Collects all three calls before answering, so the client has three invocations waiting
        // at once and must match answers by id.
        while (ids.size() < 3) {
            auto call = peer.NextInvocation();
            if (!call) {
                return;
            }
            ids.push_back(*call->invocationId);
        }
        // The fields are type 3 for a completion, empty headers, the invocation id, kind 3 for
        // "has a result", and the result.
        const auto first = Engine::HubProtocol::Frame(A{3, M{}, ids[0], 3, "split"});
        // The cut falls inside the message: the length byte, array header, type and empty header
        // map go first, and the id and result follow. The client must keep the first part until
        // the rest arrives.
        c.Write(std::span(first).first(4));
        c.Write(std::span(first).subspan(4));
        // Two frames in one write, with nothing but their length prefixes to tell where the second
        // begins.
        auto both = Engine::HubProtocol::Frame(A{3, M{}, ids[1], 3, 2});
        const auto third = Engine::HubProtocol::Frame(A{3, M{}, ids[2], 3, 3});
        both.insert(both.end(), third.begin(), third.end());
        c.Write(both);
        c.Read();
    });
    HubConnection hub(server.Url());
    Connect(hub);
    Engine::Task<std::string> split = hub.InvokeAsync<std::string>("One", {});
    Engine::Task<int> second = hub.InvokeAsync<int>("Two", {});
    Engine::Task<int> third = hub.InvokeAsync<int>("Three", {});
    // The third answer is written last, so once it is in, the other two have been handled.
    ASSERT_TRUE(PumpUntil([&] { return third.IsCompleted(); }));
    EXPECT_EQ(split.GetResult(), "split");
    EXPECT_EQ(second.GetResult(), 2);
    EXPECT_EQ(third.GetResult(), 3);
}

// What a server may send that this client takes no part in is logged and dropped; data that breaks the
// protocol ends the connection and fails the invocations that wait.
TEST_F(HubConnectionTest, DropsWhatItDoesNotHandleAndEndsOnBrokenData)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* logged; // dropped with this log line, or nullptr: ends the connection
    };
    // Cases built with Frame have a correct length, so just their content is unusual. Of the raw
    // ones, {0x01, 0xc1} has a valid length but a byte that MessagePack never uses, four length
    // bytes of 7 bits each announce 268435455 bytes, and the last uses six length bytes.
    const std::vector<Case> cases = {
        {"unknown type", Engine::HubProtocol::Frame(A{42, "future"}), "[Hub] Ignored a message of type 42"},
        {"server call", Engine::HubProtocol::Frame(A{1, M{}, nullptr, "Notify", A{}, A{}}),
         "[Hub] Ignored the server's call of 'Notify'"},
        {"stray completion", Engine::HubProtocol::Frame(A{3, M{}, "nobody", 2}),
         "[Hub] Dropped a completion for 'nobody'"},
        {"not MessagePack", {0x01, 0xc1}, nullptr},
        {"not an array", Engine::HubProtocol::Frame(M{}), nullptr},
        {"length above the limit", {0xff, 0xff, 0xff, 0x7f}, nullptr},
        {"length prefix too long", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, nullptr},
    };
    for (const Case& c : cases) {
        // The fixture's records are shared by all cases; without clearing, an earlier case's event
        // would upset the count and an old log line could match.
        events.clear();
        log.Clear();
        WebSocketTestServer server([&](WebSocketTestServer::Connection& connection) {
            HubTestPeer peer(connection);
            peer.Handshake();
            auto call = peer.NextInvocation();
            if (!call) {
                return;
            }
            // The bytes under test go out ahead of a valid completion. If they are dropped, the
            // completion proves that the connection still reads; if they break the protocol, the
            // call must fail although its answer follows.
            connection.Write(c.bytes);
            peer.Complete(*call->invocationId, "still here");
            connection.Read();
        });
        HubConnection hub(server.Url());
        Watch(hub);
        Connect(hub);
        Engine::Task<std::string> call = hub.InvokeAsync<std::string>("Echo", {});
        ASSERT_TRUE(PumpUntil([&] { return call.IsCompleted(); })) << c.name;
        if (c.logged) {
            EXPECT_EQ(call.GetResult(), "still here") << c.name;
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
            EXPECT_EQ(hub.State(), HubConnectionState::Connected) << c.name;
        } else {
            EXPECT_THROW(call.GetResult(), HubException) << c.name;
            ASSERT_EQ(events.size(), 1u) << c.name;
            // rfind with position 0 looks for the text at the very start, so the detail after it
            // may differ from case to case.
            EXPECT_EQ(events[0].rfind("error: The server sent data that breaks the hub protocol", 0), 0u)
                << c.name << ": " << events[0];
            EXPECT_EQ(hub.State(), HubConnectionState::Disconnected) << c.name;
        }
    }
}

TEST_F(HubConnectionTest, DestroyingTheConnectionCancelsWaitingInvocations)
{
    WebSocketTestServer server([](WebSocketTestServer::Connection& c) {
        HubTestPeer peer(c);
        peer.Handshake();
        // Reads the call but never answers it, so it is still waiting when the hub is destroyed.
        while (peer.Next()) {
        }
    });
    // Declared outside the block because the task has to outlive the connection to be checked.
    Engine::Task<int> waiting;
    {
        HubConnection hub(server.Url());
        Watch(hub);
        Connect(hub);
        waiting = hub.InvokeAsync<int>("Never", {});
        Step();
    }
    // Steps the loop after the hub is gone, so that work still queued for it would run now and a
    // late event would be recorded.
    Step(2);
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(events.empty()) << "no event after the connection is gone";
}

} // namespace
