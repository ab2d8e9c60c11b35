#pragma once

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/net/WebSocketRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A WebSocket connection that could not be opened, or a send on one that is not open.
ENGINE_DECLARE_EXCEPTION(WebSocketException, IOException);

namespace Detail {
struct WebSocketMainSide;
struct WebSocketIoSide;
} // namespace Detail

enum class WebSocketState { Idle, Connecting, Open, Closing, Closed };

// How an open connection ended.
struct WebSocketCloseStatus {
    // True when it ended without a close handshake: a transport error, a time-out, a protocol error, a
    // message over the size limit.
    bool failed = false;
    // A clean close: the close code (1005 when the peer gave none) and reason.
    std::uint16_t code = 0;
    std::string reason;
    // A failed one: what went wrong.
    std::string error;
};

// One WebSocket client connection, ws:// or wss://, carrying binary messages.
//
// - Threads: the connection runs on an I/O thread of its own; everything its owner sees happens on the main
//   thread: the tasks complete there and the handlers run from the frame loop's posted work. Use it from
//   the main thread only.
// - TLS: wss:// checks the server's certificate chain against the system's trusted roots (and any given in
//   Options) and the certificate's name against the host; a connection that fails either check is not
//   opened.
// - Lifetime: destroying the client drops the connection at once and waits for its I/O thread; its tasks
//   that have not ended are canceled and no handler runs afterwards.
// - One connection per client: Connect once.
class WebSocketClient {
public:
    struct Options {
        // PEM certificates trusted besides the system's roots (a private server, a test server).
        std::string trustedCertificates;
        // Limit on the TCP connect, the TLS handshake, the upgrade and the close handshake, each.
        double timeoutSeconds = 30;
        // A longer incoming message fails the connection.
        std::size_t maximumMessageSize = 1024 * 1024;
    };

    WebSocketClient();
    explicit WebSocketClient(Options options);
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Opens the connection with the request's address and upgrade headers. Fails with ArgumentException
    // for an address that is not a WebSocket address, WebSocketException when it cannot be opened (the
    // message says why and never repeats the headers), InvalidOperationException when called twice.
    [[nodiscard]] Task<void> Connect(WebSocketRequest request);
    // Sends one binary message; the task ends when it has been written. WebSocketException when the
    // connection is not open or ends first.
    [[nodiscard]] Task<void> Send(std::vector<std::uint8_t> message);
    // Sends one binary message without reporting how it went; a failure ends the connection, which the
    // closed handler reports.
    void Enqueue(std::vector<std::uint8_t> message);
    // Closes the connection with the close handshake after the messages already queued; the task ends when
    // it is closed. During Connect, abandons the opening (Connect fails). Ends at once when not open.
    [[nodiscard]] Task<void> Close();

    // Each incoming message, whole (binary or text).
    void SetMessageHandler(std::function<void(std::vector<std::uint8_t>)> handler);
    // Once, when an open connection has ended, for whatever reason (Close included).
    void SetClosedHandler(std::function<void(const WebSocketCloseStatus&)> handler);

    WebSocketState State() const;

private:
    std::shared_ptr<Detail::WebSocketMainSide> main;
    std::unique_ptr<Detail::WebSocketIoSide> io;
    Options options;
};

} // namespace Engine
