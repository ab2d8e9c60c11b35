#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The opening request of a WebSocket connection as its caller shapes it: the address and the headers of the
// upgrade request, in order. Header names compare without regard to case.
struct WebSocketRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;

    // Replaces every earlier value of `name` with this one.
    void SetHeader(std::string_view name, std::string value);
    // Adds a value, keeping earlier ones.
    void AddHeader(std::string_view name, std::string value);
    // The first value of `name`.
    std::optional<std::string> Header(std::string_view name) const;
};

} // namespace Engine
