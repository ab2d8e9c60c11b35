#pragma once

#include "engine/net/HubFrameReader.h"
#include "engine/net/HubMessage.h"
#include "engine/net/MessagePackValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The MessagePack hub protocol, version 1: the handshake texts and the encoding of each message as a
// MessagePack array whose first element is the message type. Framing is HubFrameReader's (reading) and
// Frame's (writing). The client writes invocations and pings and reads what a server sends.
class HubProtocol {
public:
    HubProtocol() = delete;

    static constexpr std::uint8_t RecordSeparator = 0x1E;

    // {"protocol":"messagepack","version":1} and the record separator: the first thing the client sends.
    static std::vector<std::uint8_t> HandshakeRequest();
    // The server's handshake answer (without its separator): nullopt when it accepted, else its error text.
    // HubProtocolException for a text that is not a JSON object or whose error is not a string.
    static std::optional<std::string> ParseHandshakeResponse(std::string_view text);

    // Appends `payload` with its length prefix to `out`.
    static void WriteFrame(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out);
    // The framed bytes of one message.
    static std::vector<std::uint8_t> Frame(const MessagePackValue& message);

    // [1, {}, id or nil, target, arguments, []]
    static MessagePackValue Invocation(const HubInvocation& invocation);
    // [6]
    static MessagePackValue Ping();

    // Reads one unframed message. HubProtocolException when the payload is not MessagePack, not an array
    // led by an integer type, or lacks what its type requires. Unknown types come back as HubIgnoredMessage.
    static HubMessage Parse(std::span<const std::uint8_t> payload);
};

} // namespace Engine
