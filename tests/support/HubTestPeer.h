#pragma once

#include "engine/net/HubFrameReader.h"
#include "engine/net/HubMessage.h"
#include "engine/net/MessagePackValue.h"
#include "tests/support/WebSocketTestServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NetTesting {

// The server end of one hub connection in a test, run inside a WebSocketTestServer handler: reads what the
// client sends and answers as a hub server would.
class HubTestPeer {
public:
    explicit HubTestPeer(WebSocketTestServer::Connection& connection) : connection(connection) {}

    // Reads the client's handshake request and returns its text (without the separator); nullopt when the
    // connection ended first.
    std::optional<std::string> ReadHandshake();
    // ReadHandshake, then the accepting answer "{}" and the separator. False when the connection ended.
    bool Handshake();

    // The next message the client sent (pings skipped unless `keepPings`); nullopt once the connection ended.
    std::optional<Engine::HubMessage> Next(bool keepPings = false);
    // The next invocation, skipping pings.
    std::optional<Engine::HubInvocation> NextInvocation();
    // The raw bytes of the WebSocket message that carried the last message Next returned.
    const std::vector<std::uint8_t>& LastMessageBytes() const { return lastMessage; }

    // Frames and writes one message.
    void Send(const Engine::MessagePackValue& message);
    void Complete(const std::string& invocationId, Engine::MessagePackValue result);
    void CompleteVoid(const std::string& invocationId);
    void CompleteWithError(const std::string& invocationId, const std::string& error);
    void SendClose(std::optional<std::string> error = std::nullopt);

    WebSocketTestServer::Connection& Socket() { return connection; }

private:
    WebSocketTestServer::Connection& connection;
    Engine::HubFrameReader reader;
    std::vector<std::uint8_t> lastMessage;
};

} // namespace NetTesting
