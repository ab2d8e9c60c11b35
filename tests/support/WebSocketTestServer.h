#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NetTesting {

// The opening request of one connection, as the server received it.
struct UpgradeRequest {
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;

    // The first value of `name` (any case).
    std::optional<std::string> Header(std::string_view name) const;
};

// A WebSocket server on 127.0.0.1 (a free port) for tests, plain or TLS. Each accepted connection runs the
// handler on a thread of its own, in plain blocking style; the connection ends when the handler returns.
// Destroying the server ends every connection (blocked reads return) and waits for the handlers.
class WebSocketTestServer {
public:
    struct Tls {
        std::string certificatePem;
        std::string privateKeyPem;
    };

    struct Options {
        std::optional<Tls> tls;
        // Answer every upgrade with this HTTP status instead of accepting it.
        std::optional<int> refuseWithStatus;
    };

    class Connection {
    public:
        virtual ~Connection() = default;
        const UpgradeRequest& Request() const { return request; }
        // The next message (binary or text), or nullopt once the connection has ended or failed.
        virtual std::optional<std::vector<std::uint8_t>> Read() = 0;
        // Writes one binary message; false when the connection has ended.
        virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
        // Closes with the close handshake.
        virtual void Close(std::uint16_t code = 1000, std::string_view reason = {}) = 0;
        // Ends the TCP connection at once, without a close handshake.
        virtual void Drop() = 0;

    protected:
        UpgradeRequest request;
    };

    using Handler = std::function<void(Connection&)>;

    explicit WebSocketTestServer(Handler handler, Options options = {});
    ~WebSocketTestServer();
    WebSocketTestServer(const WebSocketTestServer&) = delete;
    WebSocketTestServer& operator=(const WebSocketTestServer&) = delete;

    std::uint16_t Port() const;
    // "ws://127.0.0.1:<port><path>" ("wss://" with TLS).
    std::string Url(std::string_view path = "/hub") const;
    // Every upgrade request received so far, refused ones included.
    std::vector<UpgradeRequest> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace NetTesting
