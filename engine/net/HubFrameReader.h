#pragma once

#include "engine/core/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A hub byte stream that breaks the protocol: a length prefix longer than five bytes, a message larger than
// allowed, a handshake answer that never ends, a message that is not what its type says.
ENGINE_DECLARE_EXCEPTION(HubProtocolException, FormatException);

// Cuts the bytes a hub server sends into messages. The stream starts with the handshake answer, a text
// ended by the record separator 0x1E; after it every message is its length as a variable-length integer
// (seven bits per byte, least significant group first, at most five bytes) followed by that many bytes.
// Reads may end anywhere: a message split across reads waits for its rest, several messages in one read
// come out one by one. Nothing past the bytes received is ever read.
class HubFrameReader {
public:
    static constexpr std::size_t DefaultMaximumMessageSize = 1024 * 1024;

    explicit HubFrameReader(std::size_t maximumMessageSize = DefaultMaximumMessageSize);

    void Append(std::span<const std::uint8_t> bytes);

    // The handshake answer without its separator, taken from the stream; nullopt until the separator has
    // arrived. HubProtocolException when more than the maximum message size arrived without one.
    std::optional<std::string> ReadHandshake();
    // The next whole message, taken from the stream; nullopt until one has fully arrived.
    // HubProtocolException for a length prefix longer than five bytes or a length above the maximum; the
    // stream cannot be read on after that.
    std::optional<std::vector<std::uint8_t>> Next();

    // Bytes received and not yet taken.
    std::size_t Buffered() const { return buffer.size() - start; }

private:
    std::vector<std::uint8_t> buffer;
    std::size_t start = 0;
    std::size_t maximumMessageSize;
};

} // namespace Engine
