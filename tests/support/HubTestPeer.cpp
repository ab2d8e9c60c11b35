/*
 * Plays the server side of a hub conversation: bytes read from the connection go into one shared
 * frame reader, which yields first the handshake text and then frames to parse. Answers take the
 * other way, built as MessagePack arrays, framed and written. The handshake must be read before
 * Next, because both draw on the same buffered bytes.
 */
#include "tests/support/HubTestPeer.h"

#include "engine/net/HubProtocol.h"

namespace NetTesting {

using Engine::MessagePackValue;

std::optional<std::string> HubTestPeer::ReadHandshake()
{
    for (;;) {
        if (std::optional<std::string> text = reader.ReadHandshake()) {
            return text;
        }
        std::optional<std::vector<std::uint8_t>> message = connection.Read();
        if (!message) {
            return std::nullopt;
        }
        reader.Append(*message);
    }
}

bool HubTestPeer::Handshake()
{
    if (!ReadHandshake()) {
        return false;
    }
    const std::vector<std::uint8_t> accepted{'{', '}', Engine::HubProtocol::RecordSeparator};
    return connection.Write(accepted);
}

std::optional<Engine::HubMessage> HubTestPeer::Next(bool keepPings)
{
    for (;;) {
        // Buffered frames are used up before the next read, since one WebSocket message can carry
        // several.
        while (std::optional<std::vector<std::uint8_t>> frame = reader.Next()) {
            Engine::HubMessage message = Engine::HubProtocol::Parse(*frame);
            if (keepPings || !std::holds_alternative<Engine::HubPing>(message)) {
                return message;
            }
        }
        std::optional<std::vector<std::uint8_t>> bytes = connection.Read();
        if (!bytes) {
            return std::nullopt;
        }
        // Replaced on every read here, so a frame split over two messages leaves just the second
        // one's bytes.
        lastMessage = *bytes;
        reader.Append(*bytes);
    }
}

std::optional<Engine::HubInvocation> HubTestPeer::NextInvocation()
{
    for (;;) {
        std::optional<Engine::HubMessage> message = Next();
        if (!message) {
            return std::nullopt;
        }
        // Messages of other kinds are dropped and cannot be fetched later.
        if (auto* invocation = std::get_if<Engine::HubInvocation>(&*message)) {
            return std::move(*invocation);
        }
    }
}

void HubTestPeer::Send(const MessagePackValue& message)
{
    connection.Write(Engine::HubProtocol::Frame(message));
}

void HubTestPeer::Complete(const std::string& invocationId, MessagePackValue result)
{
    // The fourth element tells what follows: 3 a result, 2 nothing, 1 an error text.
    Send(MessagePackValue::Array{3, MessagePackValue::Map{}, invocationId, 3, std::move(result)});
}

void HubTestPeer::CompleteVoid(const std::string& invocationId)
{
    Send(MessagePackValue::Array{3, MessagePackValue::Map{}, invocationId, 2});
}

void HubTestPeer::CompleteWithError(const std::string& invocationId, const std::string& error)
{
    Send(MessagePackValue::Array{3, MessagePackValue::Map{}, invocationId, 1, error});
}

void HubTestPeer::SendClose(std::optional<std::string> error)
{
    // Without an error a default value fills the slot, keeping three elements.
    Send(MessagePackValue::Array{7, error ? MessagePackValue(*error) : MessagePackValue(), false});
}

} // namespace NetTesting
