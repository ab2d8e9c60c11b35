// Random server bytes through the hub client's reading path: the handshake answer, the length-prefixed
// frames and the messages inside them. The first byte sets how the rest is cut into reads, so messages
// split across reads and several in one read both occur. Anything may be refused with
// HubProtocolException; nothing may crash or read outside the bytes given.
#include "engine/net/HubFrameReader.h"
#include "engine/net/HubProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t chunk = static_cast<std::size_t>(data[0]) + 1;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    Engine::HubFrameReader reader(64 * 1024);
    bool answered = false;
    try {
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(stream.subspan(at, std::min(chunk, stream.size() - at)));
            if (!answered) {
                const auto answer = reader.ReadHandshake();
                if (!answer) {
                    continue;
                }
                answered = true;
                try {
                    (void)Engine::HubProtocol::ParseHandshakeResponse(*answer);
                } catch (const Engine::HubProtocolException&) {
                }
            }
            while (const auto frame = reader.Next()) {
                try {
                    (void)Engine::HubProtocol::Parse(*frame);
                } catch (const Engine::HubProtocolException&) {
                }
            }
        }
    } catch (const Engine::HubProtocolException&) {
        // Broken framing: the client closes the connection here.
    }
    return 0;
}
