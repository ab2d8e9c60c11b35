#pragma once

#include "engine/net/MessagePackValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

// The hub messages this client understands. Numbers are the protocol's message types.

// 1: a call of `target`; with an id the caller expects a completion, without one it is fire-and-forget.
struct HubInvocation {
    std::optional<std::string> invocationId;
    std::string target;
    MessagePackValue::Array arguments;
};

// 3: the end of the call `invocationId`: an error text, or a result (nil for a call without one).
struct HubCompletion {
    std::string invocationId;
    std::optional<std::string> error;
    MessagePackValue result;
};

// 6: keeps the connection alive; carries nothing.
struct HubPing {};

// 7: the server ends the connection, with an error text when it ends it because of an error.
struct HubClose {
    std::optional<std::string> error;
    bool allowReconnect = false;
};

// Any other message type (stream items, stream calls, cancellations and types added to the protocol later):
// this client takes part in none of them.
struct HubIgnoredMessage {
    std::int64_t type = 0;
};

using HubMessage = std::variant<HubInvocation, HubCompletion, HubPing, HubClose, HubIgnoredMessage>;

} // namespace Engine
