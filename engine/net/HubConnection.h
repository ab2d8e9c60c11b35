#pragma once

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/net/HubFrameReader.h"
#include "engine/net/HubMessage.h"
#include "engine/net/MessagePackValue.h"
#include "engine/net/WebSocketClient.h"
#include "engine/net/WebSocketRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

// A hub call that did not complete: the server answered it with an error (the message is the server's
// text), or the connection ended before its completion arrived.
ENGINE_DECLARE_EXCEPTION(HubException, Exception);

// Shapes what the connection sends when it opens: the address, and the headers of the upgrade request.
class IHubAuthenticationProvider {
public:
    virtual ~IHubAuthenticationProvider() = default;
    virtual std::string PrepareUri(std::string uri) = 0;
    virtual void PrepareRequest(WebSocketRequest& request) = 0;
};

enum class HubConnectionState { Disconnected, Connecting, Connected, Disconnecting };

struct HubConnectionOptions {
    // The server must answer the handshake within this many seconds of the socket opening.
    double handshakeTimeoutSeconds = 15;
    // A ping goes out when nothing else was sent for this long.
    double keepAliveIntervalSeconds = 15;
    // The connection fails when nothing arrived for this long (the server pings too).
    double serverTimeoutSeconds = 30;
    // Longer incoming messages are a protocol error.
    std::size_t maximumMessageSize = HubFrameReader::DefaultMaximumMessageSize;
    WebSocketClient::Options webSocket;
};

// A connection to a real-time hub over WebSocket in the MessagePack hub protocol: straight to the
// WebSocket address (no negotiation request), no automatic reconnection.
//
// - Main thread only; the events and every task's continuation run there. Times are unscaled frame time.
// - Opening: the socket opens with the provider's address and headers, the client sends the handshake and
//   waits for the server's answer; the connection is Connected when the server accepts it.
// - Calls: SendAsync is fire-and-forget (its task ends when the message is written); InvokeAsync waits for
//   the server's completion. Server-to-client calls and streams are not handled: such messages are logged
//   and dropped, as are messages of unknown types.
// - Ending: CloseAsync, a Close message from the server, the socket closing or failing, a protocol error
//   (a malformed frame or message), the handshake or server time-out. Every way fails the invocations still
//   waiting with HubException and raises one event when the connection had been Connected: OnClosed for a
//   clean end, OnError with the reason otherwise. An opening that fails ends ConnectAsync with the reason
//   and raises no event.
// - Lifetime: destroying the connection drops the socket; its tasks still waiting end as canceled and no
//   event follows. A connection that has ended can be started again.
class HubConnection {
public:
    explicit HubConnection(std::string uri, HubConnectionOptions options = {});
    ~HubConnection();
    HubConnection(const HubConnection&) = delete;
    HubConnection& operator=(const HubConnection&) = delete;

    // The address the connection was made for.
    const std::string& Uri() const { return uri; }
    HubConnectionState State() const { return state; }
    void SetAuthenticationProvider(std::shared_ptr<IHubAuthenticationProvider> provider);

    std::function<void(HubConnection&)> OnConnected;
    std::function<void(HubConnection&)> OnClosed;
    std::function<void(HubConnection&, const std::string& error)> OnError;

    // InvalidOperationException unless Disconnected; WebSocketException, ArgumentException or HubException
    // (a refused or unanswered handshake) when the connection cannot be opened.
    [[nodiscard]] Task<void> ConnectAsync();
    // Closes the socket with the close handshake; ends at once when not started.
    [[nodiscard]] Task<void> CloseAsync();

    // Both throw InvalidOperationException at once unless Connected. A canceled token gives a canceled task.
    [[nodiscard]] Task<void> SendAsync(std::string target, MessagePackValue::Array arguments,
                                       CancellationToken cancellation = {});
    [[nodiscard]] Task<MessagePackValue> InvokeAsync(std::string target, MessagePackValue::Array arguments);
    // The result read as T (MessagePackValue::As); FormatException when it does not convert.
    template <class T> [[nodiscard]] Task<T> InvokeAsync(std::string target, MessagePackValue::Array arguments)
    {
        if constexpr (std::is_same_v<T, MessagePackValue>) {
            return InvokeAsync(std::move(target), std::move(arguments));
        } else {
            return ReadResult<T>(InvokeAsync(std::move(target), std::move(arguments)));
        }
    }

private:
    template <class T> static Task<T> ReadResult(Task<MessagePackValue> result)
    {
        MessagePackValue value = co_await std::move(result);
        co_return value.template As<T>();
    }

    void RequireConnected() const;
    void OnReceived(std::vector<std::uint8_t> bytes);
    void OnSocketClosed(const WebSocketCloseStatus& status);
    void Dispatch(HubMessage message);
    void Tick();
    // The connection has ended, cleanly (no error) or not. Runs once per connection.
    void End(std::optional<std::string> error);

    std::string uri;
    HubConnectionOptions options;
    std::shared_ptr<IHubAuthenticationProvider> authentication;
    HubConnectionState state = HubConnectionState::Disconnected;
    std::unique_ptr<WebSocketClient> socket;
    HubFrameReader reader;
    bool handshakeAnswered = false;
    bool connected = false;
    std::optional<CompletionSource<void>> handshake;
    std::unordered_map<std::string, CompletionSource<MessagePackValue>> pending;
    std::uint64_t nextInvocationId = 1;
    double socketOpenedAt = 0;
    double lastSent = 0;
    double lastReceived = 0;
    FrameLoop::Registration ticker;
    Lifetime lifetime;
};

} // namespace Engine
