/*
 * Keeps received bytes in one vector and cuts whole units from its front: Append adds at the end,
 * while ReadHandshake and Next take by moving `start` forward. ReadHandshake has to succeed once
 * before Next is used, or the answer's text would be read as a length prefix. When either returns
 * nullopt, `start` has not moved, so the caller appends more bytes and asks again.
 */
#include "engine/net/HubFrameReader.h"

#include <algorithm>

namespace Engine {

HubFrameReader::HubFrameReader(std::size_t maximumMessageSize) : maximumMessageSize(maximumMessageSize) {}

void HubFrameReader::Append(std::span<const std::uint8_t> bytes)
{
    if (start > 0 && start == buffer.size()) {
        buffer.clear();
        start = 0;
    } else if (start > 4096 && start * 2 > buffer.size()) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
        start = 0;
    }
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

std::optional<std::string> HubFrameReader::ReadHandshake()
{
    const auto begin = buffer.begin() + static_cast<std::ptrdiff_t>(start);
    const auto separator = std::find(begin, buffer.end(), std::uint8_t{0x1E});
    if (separator == buffer.end()) {
        if (Buffered() > maximumMessageSize) {
            throw HubProtocolException("The handshake answer is longer than " + std::to_string(maximumMessageSize) +
                                       " bytes");
        }
        return std::nullopt;
    }
    std::string text(begin, separator);
    start = static_cast<std::size_t>(separator - buffer.begin()) + 1;
    return text;
}

std::optional<std::vector<std::uint8_t>> HubFrameReader::Next()
{
    // The length: up to five bytes, the last of which may only carry the three bits that keep it below 2^31.
    std::uint64_t length = 0;
    std::size_t prefix = 0;
    for (;;) {
        if (start + prefix >= buffer.size()) {
            return std::nullopt;
        }
        const std::uint8_t byte = buffer[start + prefix];
        // A continuation bit also exceeds 0x07, so the loop never reaches a sixth byte.
        if (prefix == 4 && byte > 0x07) {
            throw HubProtocolException("A message length prefix is longer than five bytes or above 2 GB");
        }
        // The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
        length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * prefix);
        ++prefix;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    if (length > maximumMessageSize) {
        throw HubProtocolException("A message of " + std::to_string(length) + " bytes is larger than the " +
                                   std::to_string(maximumMessageSize) + " bytes allowed");
    }
    // Cannot wrap: the loop has read `prefix` bytes, so at least that many are buffered. A length
    // of 0 passes and yields an empty message.
    if (Buffered() - prefix < length) {
        return std::nullopt;
    }
    const auto first = buffer.begin() + static_cast<std::ptrdiff_t>(start + prefix);
    std::vector<std::uint8_t> message(first, first + static_cast<std::ptrdiff_t>(length));
    start += prefix + static_cast<std::size_t>(length);
    return message;
}

} // namespace Engine
