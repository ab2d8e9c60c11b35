/*
 * Splits a WebSocket address into security, host, port and request target, without decoding or
 * resolving them. Parse cuts from the front: the scheme, then the authority up to the path, query
 * or fragment, then the port off the authority. HostHeader joins host and port again and relies on
 * Parse having stored an IPv6 host without its brackets.
 */
#include "engine/net/WebSocketUrl.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test has to come first, or std::equal would read past the end of a short text.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string WebSocketUrl::HostHeader() const
{
    // A colon marks an IPv6 host: "::1" with port 8080 on a plain connection gives "[::1]:8080",
    // and with port 80 just "[::1]".
    const bool ipv6 = host.find(':') != std::string::npos;
    std::string text = ipv6 ? "[" + host + "]" : host;
    if (port != (secure ? 443 : 80)) {
        text += ":" + std::to_string(port);
    }
    return text;
}

WebSocketUrl WebSocketUrl::Parse(std::string_view url)
{
    WebSocketUrl out;
    std::string_view rest;
    if (StartsWithNoCase(url, "wss://")) {
        out.secure = true;
        rest = url.substr(6);
    } else if (StartsWithNoCase(url, "ws://")) {
        rest = url.substr(5);
    } else if (StartsWithNoCase(url, "https://")) {
        out.secure = true;
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        throw ArgumentException("A WebSocket address starts with ws://, wss://, http:// or https://");
    }

    // Without a path, query or fragment the search gives npos, which min turns into the full
    // length.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        throw ArgumentException("A WebSocket address must not carry user information");
    }

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            throw ArgumentException("A WebSocket address has an unclosed IPv6 host");
        }
        // For "[::1]:8080" the bracket closes at 4, so the host is the three characters "::1" and
        // ":8080" is left over.
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                throw ArgumentException("A WebSocket address has text after its IPv6 host");
            }
            port = after.substr(1);
        }
    } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        throw ArgumentException("A WebSocket address needs a host");
    }
    out.host = std::string(host);

    out.port = out.secure ? 443 : 80;
    // The ends_with test catches "host:", whose empty port would otherwise pass as if none had
    // been given.
    if (!port.empty() || authority.ends_with(':')) {
        unsigned long value = 0;
        // Five digits at most keep stoul from overflowing; 70000 still gets through here and fails
        // the range test. Comparing characters also refuses "+80", which stoul would accept.
        const bool digits = !port.empty() && port.size() <= 5 &&
                            std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            value = std::stoul(std::string(port));
        }
        if (!digits || value < 1 || value > 65535) {
            throw ArgumentException("A WebSocket address has a port that is not a number from 1 to 65535");
        }
        out.port = static_cast<std::uint16_t>(value);
    }

    if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) {
        target = target.substr(0, hash);
    }
    out.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
    return out;
}

} // namespace Engine
