#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// A WebSocket address taken apart: ws:// and wss://, and http:// and https:// standing for them (a hub's
// address is often written with the HTTP scheme).
struct WebSocketUrl {
    bool secure = false;
    std::string host;
    std::uint16_t port = 0;
    // Path and query, at least "/"; a fragment is dropped.
    std::string target;

    // The Host header: the host, with the port when it is not the scheme's default; an IPv6 host in brackets.
    std::string HostHeader() const;

    // ArgumentException for another scheme, an empty host, user information ("user@"), or a port that is
    // not a number from 1 to 65535. The message does not repeat the address.
    static WebSocketUrl Parse(std::string_view url);
};

} // namespace Engine
