/*
 * Runs a WebSocket server on the loopback address with blocking calls: one thread accepts, and
 * each connection gets a thread of its own. That thread does the TLS handshake if there is one,
 * reads and records the upgrade request, then either refuses it or accepts it and runs the
 * handler. Handlers of several clients can run at once, so whatever they share needs its own
 * locking. The destructor stops the accept thread first, then shuts down the registered sockets
 * and joins the connection threads.
 */
#include "tests/support/WebSocketTestServer.h"

#include "engine/net/WebSocketRequest.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace NetTesting {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Gives handlers one interface over plain and TLS streams. It only refers to the stream, which
// lives in Serve, so a handler must not keep the connection after it returns.
template <class Next> class StreamConnection final : public WebSocketTestServer::Connection {
public:
    StreamConnection(websocket::stream<Next>& ws, UpgradeRequest upgrade) : ws(ws) { request = std::move(upgrade); }

    // Blocks until a whole message has arrived. An empty message gives an empty vector; nullopt
    // means the connection was closed or failed.
    std::optional<std::vector<std::uint8_t>> Read() override
    {
        beast::flat_buffer buffer;
        beast::error_code ec;
        ws.read(buffer, ec);
        if (ec) {
            return std::nullopt;
        }
        const auto data = buffer.cdata();
        const auto* first = static_cast<const std::uint8_t*>(data.data());
        return std::vector<std::uint8_t>(first, first + data.size());
    }

    bool Write(std::span<const std::uint8_t> bytes) override
    {
        beast::error_code ec;
        ws.binary(true);
        ws.write(asio::buffer(bytes.data(), bytes.size()), ec);
        return !ec;
    }

    void Close(std::uint16_t code, std::string_view reason) override
    {
        beast::error_code ec;
        websocket::close_reason why(code);
        // A close frame has room for 123 bytes of reason, and assigning more would throw, so a
        // 200-byte reason is cut to its first 123.
        why.reason.assign(reason.data(), std::min(reason.size(), why.reason.max_size()));
        ws.close(why, ec);
        // Read on until the client's answer, which completes the close handshake.
        while (!ec) {
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
        }
    }

    void Drop() override
    {
        // Shut down only: the socket stays open, and registered, until the connection's thread ends.
        beast::error_code ec;
        // Goes below the WebSocket and TLS layers, so the client sees the connection end without a
        // close frame.
        beast::get_lowest_layer(ws).shutdown(tcp::socket::shutdown_both, ec);
    }

private:
    websocket::stream<Next>& ws;
};

} // namespace

std::optional<std::string> UpgradeRequest::Header(std::string_view name) const
{
    return Engine::WebSocketRequest{target, headers}.Header(name);
}

// Kept on the heap so that the threads' pointers to it stay valid. Handler, options, tls and port
// are set before the accept thread starts and are not reassigned later; `mutex` guards requests,
// connections and sockets.
struct WebSocketTestServer::State {
    Handler handler;
    Options options;
    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::optional<ssl::context> tls;
    std::uint16_t port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    mutable std::mutex mutex;
    std::vector<UpgradeRequest> requests;
    std::vector<std::thread> connections;
    std::vector<int> sockets;

    void AcceptLoop()
    {
        for (;;) {
            tcp::socket socket(context);
            beast::error_code ec;
            acceptor.accept(socket, ec);
            // Checked before `ec`, because the destructor's wake-up connection is accepted without
            // error and must not be served.
            if (stopping) {
                return;
            }
            if (ec) {
                continue;
            }
            // The new thread may start at once, but it waits for this lock in Registered until its
            // entry in `connections` is complete.
            std::lock_guard lock(mutex);
            connections.emplace_back([this, s = std::move(socket)]() mutable { Serve(std::move(s)); });
        }
    }

    // Keeps a connection's socket where the destructor can shut it down, for as long as the socket is open
    // (so a number the system hands out again is never touched).
    class Registered {
    public:
        Registered(State& state, int socket) : state(state), socket(socket)
        {
            std::lock_guard lock(state.mutex);
            state.sockets.push_back(socket);
        }
        ~Registered()
        {
            std::lock_guard lock(state.mutex);
            std::erase(state.sockets, socket);
        }

    private:
        State& state;
        int socket;
    };

    void Serve(tcp::socket socket)
    {
        try {
            if (tls) {
                websocket::stream<ssl::stream<tcp::socket>> ws(std::move(socket), *tls);
                // Declared after `ws`, so it is destroyed first and the number leaves the list
                // while the socket is still open. Registering before the handshake lets the
                // destructor also wake a thread whose client stalls there.
                Registered registered(*this, beast::get_lowest_layer(ws).native_handle());
                beast::error_code ec;
                ws.next_layer().handshake(ssl::stream_base::server, ec);
                if (!ec) {
                    Run(ws);
                }
            } else {
                websocket::stream<tcp::socket> ws(std::move(socket));
                Registered registered(*this, beast::get_lowest_layer(ws).native_handle());
                Run(ws);
            }
        } catch (const std::exception&) {
            // A client that went away mid-way ends its connection; the test sees it on the client side.
        }
    }

    // Reads the upgrade request itself instead of leaving it to accept, so that it can be recorded
    // and refused.
    template <class Next> void Run(websocket::stream<Next>& ws)
    {
        beast::flat_buffer buffer;
        http::request<http::string_body> upgrade;
        beast::error_code ec;
        http::read(ws.next_layer(), buffer, upgrade, ec);
        if (ec) {
            return;
        }
        UpgradeRequest seen;
        seen.target = std::string(upgrade.target());
        for (const auto& field : upgrade) {
            seen.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        {
            // Recorded before any answer is sent, so a client that has been accepted or refused
            // finds its request in Requests().
            std::lock_guard lock(mutex);
            requests.push_back(seen);
        }
        if (options.refuseWithStatus) {
            http::response<http::string_body> refusal{static_cast<http::status>(*options.refuseWithStatus),
                                                      upgrade.version()};
            // Sets the length of the empty body, so the client can tell where the refusal ends.
            refusal.prepare_payload();
            http::write(ws.next_layer(), refusal, ec);
            return;
        }
        ws.accept(upgrade, ec);
        if (ec) {
            return;
        }
        StreamConnection<Next> connection(ws, std::move(seen));
        // When the handler returns, the stream is destroyed and the socket closes; a close frame
        // goes out only if the handler called Close.
        handler(connection);
    }
};

WebSocketTestServer::WebSocketTestServer(Handler handler, Options options) : state(std::make_unique<State>())
{
    state->handler = std::move(handler);
    state->options = std::move(options);
    if (state->options.tls) {
        state->tls.emplace(ssl::context::tls_server);
        state->tls->use_certificate_chain(asio::buffer(state->options.tls->certificatePem));
        state->tls->use_private_key(asio::buffer(state->options.tls->privateKeyPem), ssl::context::pem);
    }
    // Port 0 lets the system pick a free port, which can be read back only after bind.
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    state->acceptor.open(endpoint.protocol());
    state->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state->acceptor.bind(endpoint);
    state->acceptor.listen();
    state->port = state->acceptor.local_endpoint().port();
    // Started last, when all that the loop reads is set. Clients can already connect after listen;
    // they queue until the first accept.
    state->acceptThread = std::thread([s = state.get()] { s->AcceptLoop(); });
}

WebSocketTestServer::~WebSocketTestServer()
{
    // Set before the wake-up connection, or the loop could take that one for a client and block in
    // accept again.
    state->stopping = true;
    // Wake the blocked accept with a connection of our own.
    {
        asio::io_context context;
        tcp::socket wake(context);
        beast::error_code ec;
        wake.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), state->port), ec);
    }
    // Once this thread has ended, nothing adds to `connections`, so the list taken below is final.
    state->acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(state->mutex);
        // Blocked reads return once their socket is shut down.
        for (int socket : state->sockets) {
            ::shutdown(socket, SHUT_RDWR);
        }
        // Taken out under the lock but joined outside it: an ending connection needs the mutex to
        // unregister, so joining while holding it would deadlock. The joins last until the running
        // handlers return.
        connections.swap(state->connections);
    }
    for (std::thread& connection : connections) {
        connection.join();
    }
}

std::uint16_t WebSocketTestServer::Port() const
{
    return state->port;
}

// `path` is appended as it is and needs its leading slash: with port 5000, "/chat" gives a URL
// ending in ":5000/chat".
std::string WebSocketTestServer::Url(std::string_view path) const
{
    return std::string(state->tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(state->port) + std::string(path);
}

// Returns a copy, since connection threads may add requests while the test looks at it.
std::vector<UpgradeRequest> WebSocketTestServer::Requests() const
{
    std::lock_guard lock(state->mutex);
    return state->requests;
}

} // namespace NetTesting
