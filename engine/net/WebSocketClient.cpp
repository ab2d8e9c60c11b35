/*
 * Runs one WebSocket connection on its own I/O thread while the client's callers and handlers stay
 * on the main thread. Client calls check the main side's state and post work to a Session, which
 * resolves, connects, does TLS if asked, upgrades, then reads continuously and writes from a
 * queue. Results travel back through PostingEvents, which posts them to the main thread, where
 * WebSocketMainSide completes tasks and calls handlers. Neither side locks: each keeps its own
 * state and they exchange only posted calls. Connect has to come first, and a client carries a
 * single connection.
 */
#include "engine/net/WebSocketClient.h"

#include "engine/async/CompletionSource.h"
#include "engine/async/MainThread.h"
#include "engine/net/WebSocketUrl.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <cmath>
#include <deque>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace Engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// What the I/O side of a connection reports. Called on the I/O thread; the implementation hands each
// report to the main thread.
class SessionEvents {
public:
    // Reports follow a fixed pattern: either one OpenFailed, or Opened followed by messages and at
    // most one Ended.
    virtual ~SessionEvents() = default;
    virtual void Opened() = 0;
    virtual void OpenFailed(std::string error) = 0;
    virtual void Received(std::vector<std::uint8_t> message) = 0;
    // `error` is empty when the message was written.
    virtual void Written(std::uint64_t id, std::string error) = 0;
    virtual void Ended(WebSocketCloseStatus status) = 0;
};

// The I/O side of one connection: every member is touched on the I/O thread only.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
public:
    // Deleted through the base by handlers and by the owner. The secure and plain sessions are
    // different types, and this interface lets the client hold either.
    virtual ~SessionBase() = default;
    virtual void Start() = 0;
    // `id` 0: nobody waits for the outcome.
    virtual void Write(std::shared_ptr<std::vector<std::uint8_t>> message, std::uint64_t id) = 0;
    virtual void Close() = 0;
    virtual void Abort() = 0;
};

template <bool Secure> class Session final : public SessionBase {
    using Layer = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    // The extra arguments go to the stream after the context: the TLS context for a secure
    // session, nothing for a plain one. The timeout is rounded to whole milliseconds, so 1.5
    // seconds becomes 1500 ms, and a negative setting becomes 0.
    template <class... StreamArguments>
    Session(asio::io_context& context, std::shared_ptr<SessionEvents> events, WebSocketUrl url,
            std::vector<std::pair<std::string, std::string>> headers, const WebSocketClient::Options& options,
            StreamArguments&... streamArguments)
        : resolver(context), ws(context, streamArguments...), events(std::move(events)), url(std::move(url)),
          headers(std::move(headers)),
          timeout(std::chrono::milliseconds(std::llround(std::max(options.timeoutSeconds, 0.0) * 1000))),
          maximumMessageSize(options.maximumMessageSize)
    {
    }

    void Start() override
    {
        resolver.async_resolve(url.host, std::to_string(url.port),
                               [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                                   self->OnResolved(ec, results);
                               });
    }

    // Queues a message, starting the queue only when no operation is in flight; otherwise the
    // completion of the current one moves it on.
    void Write(std::shared_ptr<std::vector<std::uint8_t>> message, std::uint64_t id) override
    {
        // Nothing may follow a close frame, so a queued close refuses new messages just as an
        // ended connection does.
        if (!open || ended || closeQueued) {
            if (id != 0) {
                events->Written(id, "The WebSocket connection is not open");
            }
            return;
        }
        pending.push_back(Outgoing{std::move(message), id, false});
        if (!current) {
            Pump();
        }
    }

    void Close() override
    {
        if (ended) {
            return;
        }
        if (!open) {
            // Still opening: abandon it.
            Abort();
            return;
        }
        if (closeQueued) {
            return;
        }
        // The close joins the back of the queue, so messages accepted earlier go first: with A and
        // B waiting, the order is A, B, close.
        closeQueued = true;
        pending.push_back(Outgoing{nullptr, 0, true});
        if (!current) {
            Pump();
        }
    }

    // Cuts the connection without a close frame. Pending operations finish with an error, and
    // their handlers do the reporting.
    void Abort() override
    {
        // Needed besides the cancellation: a step may have succeeded already with its handler
        // still queued, and the flag stops that handler from starting the next step.
        aborted = true;
        resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

private:
    // One queue entry: a message with its id, or a close, which has no bytes. The bytes are shared
    // so that moving through posted handlers never copies the payload.
    struct Outgoing {
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        std::uint64_t id = 0;
        bool close = false;
    };

    // shared_from_this gives the base type; the cast restores this one. The session must already
    // be owned by a shared_ptr.
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void OnResolved(beast::error_code ec, const tcp::resolver::results_type& results)
    {
        if (ec || aborted) {
            // When aborted is set, ec may hold no error at all; Fail then replaces this text with
            // its own.
            Fail("Could not resolve the host " + url.host + ": " + ec.message());
            return;
        }
        beast::tcp_stream& stream = beast::get_lowest_layer(ws);
        // The deadline covers the connection attempt across the resolved addresses as a whole. It
        // is set anew for the TLS handshake, so each phase gets the full timeout.
        stream.expires_after(timeout);
        stream.async_connect(results,
                             [self = Self()](beast::error_code ec, const tcp::endpoint&) { self->OnConnected(ec); });
    }

    void OnConnected(beast::error_code ec)
    {
        if (ec || aborted) {
            Fail("Could not connect to " + url.HostHeader() + ": " + ec.message());
            return;
        }
        if constexpr (Secure) {
            auto& tls = ws.next_layer();
            // Server name indication for host names; certificates for an address are checked by address.
            beast::error_code notAddress;
            asio::ip::make_address(url.host, notAddress);
            if (notAddress && !SSL_set_tlsext_host_name(tls.native_handle(), url.host.c_str())) {
                Fail("Could not set the TLS server name for " + url.host);
                return;
            }
            tls.set_verify_mode(ssl::verify_peer);
            // A valid chain alone would accept a certificate issued for some other host; this also
            // ties it to the requested one.
            tls.set_verify_callback(ssl::host_name_verification(url.host));
            beast::get_lowest_layer(ws).expires_after(timeout);
            tls.async_handshake(ssl::stream_base::client,
                                [self = Self()](beast::error_code ec) { self->OnTlsHandshake(ec); });
        } else {
            Upgrade();
        }
    }

    void OnTlsHandshake(beast::error_code ec)
    {
        if (ec || aborted) {
            Fail("The TLS handshake with " + url.HostHeader() + " failed: " + ec.message());
            return;
        }
        Upgrade();
    }

    // Common end of the secure and plain paths: sets the WebSocket options, then sends the HTTP
    // upgrade request. The options have to be in place before the handshake starts.
    void Upgrade()
    {
        // The WebSocket layer keeps its own timers from here on.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        // Beast applies this limit to the closing handshake too, so a peer that does not answer a
        // close cannot hold it open indefinitely.
        timeouts.handshake_timeout = timeout;
        // With no idle limit and no pings, a connection may stay quiet for as long as it likes.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.set_option(websocket::stream_base::decorator([fields = headers](websocket::request_type& request) {
            for (const auto& [name, value] : fields) {
                // insert adds a field rather than replacing one, so two entries with the same name
                // are both sent.
                request.insert(name, value);
            }
        }));
        // A larger incoming message makes the read fail, which ends the connection.
        ws.read_message_max(maximumMessageSize);
        ws.binary(true);
        // The response is a member because it is filled in while the operation runs, and
        // OnUpgraded reads the HTTP status from it after a refusal.
        ws.async_handshake(response, url.HostHeader(), url.target,
                           [self = Self()](beast::error_code ec) { self->OnUpgraded(ec); });
    }

    void OnUpgraded(beast::error_code ec)
    {
        if (ec || aborted) {
            if (ec == websocket::error::upgrade_declined) {
                Fail("The server declined the WebSocket upgrade (HTTP " + std::to_string(response.result_int()) + ")");
            } else {
                Fail("The WebSocket upgrade with " + url.HostHeader() + " failed: " + ec.message());
            }
            return;
        }
        open = true;
        reported = true;
        // Reported before the first read starts, so the opening is posted ahead of any message.
        events->Opened();
        Read();
    }

    void Read()
    {
        // One read is outstanding at a time; OnRead starts the next. The stream also needs a read
        // running to answer pings and notice the peer's close.
        ws.async_read(buffer, [self = Self()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        if (ec) {
            // A close of ours ends the read as aborted; the close itself reports how it went.
            if (closeQueued && !aborted && ec == asio::error::operation_aborted) {
                return;
            }
            End(ec);
            return;
        }
        const auto data = buffer.cdata();
        const auto* first = static_cast<const std::uint8_t*>(data.data());
        std::vector<std::uint8_t> message(first, first + data.size());
        // The read appends to the buffer, so without this the next message would arrive with this
        // one in front of it. The bytes were copied out above.
        buffer.consume(buffer.size());
        events->Received(std::move(message));
        Read();
    }

    // Starts the next queued operation. Beast allows one write at a time, and a close counts as
    // one, so callers make sure current is empty first.
    void Pump()
    {
        if (pending.empty() || ended) {
            return;
        }
        // Stays in current until the handler runs, because the write refers to these bytes without
        // copying them.
        current = std::move(pending.front());
        pending.pop_front();
        if (current->close) {
            ws.async_close(websocket::close_code::normal,
                           [self = Self()](beast::error_code ec) { self->OnCloseWritten(ec); });
            return;
        }
        ws.async_write(asio::buffer(*current->bytes),
                       [self = Self()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(beast::error_code ec)
    {
        // Taken out first, so current is empty when Pump looks for the next entry while the id is
        // still at hand.
        Outgoing done = std::move(*current);
        current.reset();
        if (done.id != 0) {
            events->Written(done.id, ec ? "The message could not be sent: " + ec.message() : std::string());
        }
        if (ec) {
            // A broken write leaves the stream unusable: drop it, so the read ends and reports why.
            DropSocket();
            return;
        }
        Pump();
    }

    void OnCloseWritten(beast::error_code ec)
    {
        current.reset();
        // Done without an error: both close frames went, and the peer's reason is known.
        End(ec ? ec : beast::error_code(websocket::error::closed));
        DropSocket();
    }

    // Ends an open connection and reports it once. The read and the close can both arrive here;
    // the first one decides the status and later calls return at once.
    void End(beast::error_code ec)
    {
        if (ended) {
            return;
        }
        ended = true;
        open = false;
        WebSocketCloseStatus status;
        if (ec == websocket::error::closed) {
            const websocket::close_reason& reason = ws.reason();
            // A close frame may carry no code. That case is reported as 1005, the number the
            // WebSocket protocol sets aside for it; a normal close comes through as 1000.
            status.code = reason.code == websocket::close_code::none ? 1005 : static_cast<std::uint16_t>(reason.code);
            status.reason.assign(reason.reason.data(), reason.reason.size());
        } else {
            status.failed = true;
            status.error = aborted ? std::string("The connection was dropped") : ec.message();
        }
        // Covers only messages still waiting. One already being written sits in current and is
        // reported by OnWritten.
        for (const Outgoing& item : pending) {
            if (item.id != 0) {
                events->Written(item.id, "The WebSocket connection closed before the message was sent");
            }
        }
        pending.clear();
        // Sent after the reports for waiting messages, so their tasks learn their outcome before
        // the connection's end is handled.
        events->Ended(std::move(status));
        if (!current) {
            DropSocket();
        }
    }

    void DropSocket()
    {
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

    // The opening failed (or was abandoned); reported once.
    void Fail(std::string error)
    {
        // Makes later Write and Close calls return early, as for a connection that had opened and
        // ended.
        ended = true;
        if (reported) {
            return;
        }
        reported = true;
        events->OpenFailed(aborted ? std::string("The WebSocket connection was closed before it opened")
                                   : std::move(error));
        DropSocket();
    }

    // Apart from the fixed settings, the members below change only in calls and handlers on the
    // I/O thread, which is why they need no lock.
    tcp::resolver resolver;
    websocket::stream<Layer> ws;
    beast::flat_buffer buffer;
    websocket::response_type response;
    std::shared_ptr<SessionEvents> events;
    WebSocketUrl url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::steady_clock::duration timeout;
    std::size_t maximumMessageSize;
    // Entries not started yet, oldest first; a close, once queued, is the last.
    std::deque<Outgoing> pending;
    // The write or close in flight. Empty means the next entry may start.
    std::optional<Outgoing> current;
    bool open = false;
    bool ended = false;
    // Set once the outcome of opening, good or bad, has been passed on.
    bool reported = false;
    bool closeQueued = false;
    bool aborted = false;
};

// Refuses names and values that would break the request's layout. A line break would start a new
// header line, and a colon in a name would end the name early: "X:Y" is refused as a name but fine
// as a value. Empty values are allowed.
void CheckHeaders(const std::vector<std::pair<std::string, std::string>>& headers)
{
    const auto unsafe = [](const std::string& text) {
        // The length is given because the set includes a NUL, which would otherwise end the string
        // after two characters.
        return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    };
    for (const auto& [name, value] : headers) {
        if (name.empty() || unsafe(name) || unsafe(value) || name.find(':') != std::string::npos) {
            // The value may be a credential: name the header only.
            throw ArgumentException("The header \"" + (unsafe(name) ? std::string("?") : name) +
                                    "\" holds characters a header cannot carry");
        }
    }
}

} // namespace

namespace Detail {

// The main thread's side of a connection.
struct WebSocketMainSide {
    WebSocketState state = WebSocketState::Idle;
    // Whether the opening was ever seen as successful. Unlike state, it stays true afterwards, and
    // Ended uses it to decide whether the closed handler should hear of the end.
    bool opened = false;
    CompletionSource<void> connect;
    // Present only once Close has been called on a connecting or open client.
    std::optional<CompletionSource<void>> closing;
    // Sends waiting for an outcome, by id. Enqueued messages have no entry.
    std::unordered_map<std::uint64_t, CompletionSource<void>> sends;
    // Starts at 1 because the session takes an id of 0 to mean that nobody waits.
    std::uint64_t nextSend = 1;
    std::function<void(std::vector<std::uint8_t>)> onMessage;
    std::function<void(const WebSocketCloseStatus&)> onClosed;

    void Opened()
    {
        if (state == WebSocketState::Connecting) {
            // Set before the task completes, so code that resumes from it finds the connection
            // open and can send.
            state = WebSocketState::Open;
            opened = true;
            connect.TrySetResult();
        } else {
            // Closed while the opening was on its way: the close that follows ends it, unreported.
            connect.TrySetException(
                std::make_exception_ptr(WebSocketException("The WebSocket connection was closed before it opened")));
        }
    }

    // The closed handler is not called, since the connection never opened; the failed connect task
    // carries the reason. A Close made meanwhile completes here.
    void OpenFailed(std::string error)
    {
        state = WebSocketState::Closed;
        connect.TrySetException(std::make_exception_ptr(WebSocketException(error)));
        FinishClosing();
    }

    void Received(std::vector<std::uint8_t> message)
    {
        // The handler is copied because it may replace or clear onMessage while it runs. Without a
        // handler the message is dropped. Messages still arrive here while a close is under way.
        if (auto handler = onMessage) {
            handler(std::move(message));
        }
    }

    void Written(std::uint64_t id, std::string error)
    {
        auto found = sends.find(id);
        // The entry may be gone already: if Ended ran first it failed the task, and a late report
        // for the same id has nothing left to do.
        if (found == sends.end()) {
            return;
        }
        CompletionSource<void> source = std::move(found->second);
        // Removed before the task completes, so code resumed by it may send again without
        // disturbing this lookup.
        sends.erase(found);
        if (error.empty()) {
            source.TrySetResult();
        } else {
            source.TrySetException(std::make_exception_ptr(WebSocketException(error)));
        }
    }

    void Ended(const WebSocketCloseStatus& status)
    {
        // Set before the handler runs, so a handler that tries to send is refused. The handler
        // goes first, then the unsent messages fail, and the close task completes last.
        state = WebSocketState::Closed;
        if (opened) {
            if (auto handler = onClosed) {
                handler(status);
            }
        }
        // Moved to a local so that the loop does not depend on a map that resumed code could
        // reach.
        auto unsent = std::move(sends);
        sends.clear();
        for (auto& [id, source] : unsent) {
            source.TrySetException(std::make_exception_ptr(
                WebSocketException("The WebSocket connection closed before the message was sent")));
        }
        FinishClosing();
    }

    void FinishClosing()
    {
        if (closing) {
            closing->TrySetResult();
        }
    }
};

// Owns the I/O thread and what runs on it. Members are destroyed in reverse order, so this
// reference to the session goes before the TLS and I/O contexts it was built with.
struct WebSocketIoSide {
    // A single thread runs this context, so the session's handlers run one after another.
    asio::io_context context{1};
    // Keeps run() from returning when no operation is pending, so later posts still find a running
    // thread.
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    std::optional<ssl::context> tls;
    std::shared_ptr<SessionBase> session;
    std::thread thread;

    ~WebSocketIoSide()
    {
        // False when Connect gave up before starting the thread; there is nothing to stop then.
        if (thread.joinable()) {
            // Stop once the socket is shut: nothing the connection still waits for (a time-out, the peer's
            // close) is worth waiting for now.
            asio::post(context, [s = session, c = &context] {
                s->Abort();
                c->stop();
            });
            // Waits for the I/O thread, so this destructor must run on another one.
            thread.join();
        }
    }
};

} // namespace Detail

namespace {

// Hands each report to the main thread, where it reaches the client's main side if that still exists.
class PostingEvents final : public SessionEvents {
public:
    // Held weakly, so a session that is still running does not keep a destroyed client's state
    // alive.
    explicit PostingEvents(std::weak_ptr<Detail::WebSocketMainSide> main) : main(std::move(main)) {}

    void Opened() override
    {
        Post([](Detail::WebSocketMainSide& m) { m.Opened(); });
    }
    void OpenFailed(std::string error) override
    {
        Post([error = std::move(error)](Detail::WebSocketMainSide& m) mutable { m.OpenFailed(std::move(error)); });
    }
    void Received(std::vector<std::uint8_t> message) override
    {
        Post([message = std::move(message)](Detail::WebSocketMainSide& m) mutable { m.Received(std::move(message)); });
    }
    void Written(std::uint64_t id, std::string error) override
    {
        Post([id, error = std::move(error)](Detail::WebSocketMainSide& m) mutable { m.Written(id, std::move(error)); });
    }
    void Ended(WebSocketCloseStatus status) override
    {
        Post([status = std::move(status)](Detail::WebSocketMainSide& m) { m.Ended(status); });
    }

private:
    template <class F> void Post(F action)
    {
        // The pointer is locked on the main thread, not here, so a report still waiting when the
        // client goes away does nothing. The locked pointer also keeps the main side alive if a
        // handler destroys the client during the call.
        MainThread::Post([weak = main, action = std::move(action)]() mutable {
            if (auto side = weak.lock()) {
                action(*side);
            }
        });
    }

    std::weak_ptr<Detail::WebSocketMainSide> main;
};

} // namespace

WebSocketClient::WebSocketClient() : WebSocketClient(Options{}) {}

WebSocketClient::WebSocketClient(Options options)
    : main(std::make_shared<Detail::WebSocketMainSide>()), options(std::move(options))
{
}

WebSocketClient::~WebSocketClient()
{
    // Nothing reaches the owner from here on; the tasks still running end as canceled with the main side.
    main->onMessage = nullptr;
    main->onClosed = nullptr;
    // Blocks until the I/O thread has finished. The handlers are cleared first, so reports already
    // posted cannot call into the owner.
    io.reset();
}

// Validates the request, builds the I/O side and starts its thread; the returned task completes
// when the opening is reported. Failures are delivered through the task rather than thrown by the
// checks below.
Task<void> WebSocketClient::Connect(WebSocketRequest request)
{
    if (main->state != WebSocketState::Idle) {
        return Task<void>::FromException(
            std::make_exception_ptr(InvalidOperationException("A WebSocket client opens one connection only")));
    }
    WebSocketUrl url;
    // Kept local until the request has passed its checks. If one fails, it is destroyed without
    // ever having had a thread, the state stays Idle and Connect may be called again.
    auto io = std::make_unique<Detail::WebSocketIoSide>();
    try {
        url = WebSocketUrl::Parse(request.url);
        CheckHeaders(request.headers);
        if (url.secure) {
            io->tls.emplace(ssl::context::tls_client);
            io->tls->set_default_verify_paths();
            io->tls->set_verify_mode(ssl::verify_peer);
            if (!options.trustedCertificates.empty()) {
                beast::error_code ec;
                // Added to the system's default certificates, not used instead of them.
                io->tls->add_certificate_authority(asio::buffer(options.trustedCertificates), ec);
                if (ec) {
                    throw WebSocketException("The trusted certificates could not be read: " + ec.message());
                }
            }
        }
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }

    auto events = std::make_shared<PostingEvents>(main);
    if (url.secure) {
        io->session =
            std::make_shared<Session<true>>(io->context, events, url, std::move(request.headers), options, *io->tls);
    } else {
        io->session = std::make_shared<Session<false>>(io->context, events, url, std::move(request.headers), options);
    }
    main->state = WebSocketState::Connecting;
    // Posted before the thread exists; it waits in the context until run() picks it up, so the
    // session starts on its own thread.
    asio::post(io->context, [s = io->session] { s->Start(); });
    // The raw pointer stays valid when the unique_ptr moves on the next line, because the object
    // itself does not move.
    io->thread = std::thread([context = &io->context] { context->run(); });
    this->io = std::move(io);
    return main->connect.Task();
}

// The task completes when the session reports the write, which means the bytes were handed to the
// stream, not that the peer has read them.
Task<void> WebSocketClient::Send(std::vector<std::uint8_t> message)
{
    if (main->state != WebSocketState::Open) {
        return Task<void>::FromException(
            std::make_exception_ptr(WebSocketException("The WebSocket connection is not open")));
    }
    const std::uint64_t id = main->nextSend++;
    // Registered before posting, so the entry exists by the time a report for this id can arrive.
    // If the connection has ended on the I/O side but not yet here, the session's refusal or Ended
    // fails the task.
    Task<void> sent = main->sends[id].Task();
    asio::post(io->context, [s = io->session, bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(message)),
                             id] { s->Write(bytes, id); });
    return sent;
}

// Sends without a result to wait for. A message given while the connection is not open is dropped
// silently.
void WebSocketClient::Enqueue(std::vector<std::uint8_t> message)
{
    if (main->state != WebSocketState::Open) {
        return;
    }
    asio::post(io->context, [s = io->session, bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(message))] {
        s->Write(bytes, 0);
    });
}

// Asks for an orderly close, or abandons an opening that is not finished. On an idle client it
// completes at once and leaves the state Idle, so Connect still works afterwards.
Task<void> WebSocketClient::Close()
{
    switch (main->state) {
    case WebSocketState::Idle:
    case WebSocketState::Closed:
        return CompletedTask();
    case WebSocketState::Closing:
        // Repeated calls share the first call's completion instead of posting another close.
        return main->closing->Task();
    case WebSocketState::Connecting:
    case WebSocketState::Open:
        break;
    }
    // Takes effect at once: new sends are refused while messages posted earlier still go out ahead
    // of the close.
    main->state = WebSocketState::Closing;
    main->closing.emplace();
    asio::post(io->context, [s = io->session] { s->Close(); });
    return main->closing->Task();
}

// Replaces the earlier handler; an empty function removes it. The main side has no lock, so this
// belongs on the main thread, like the other client calls.
void WebSocketClient::SetMessageHandler(std::function<void(std::vector<std::uint8_t>)> handler)
{
    main->onMessage = std::move(handler);
}

void WebSocketClient::SetClosedHandler(std::function<void(const WebSocketCloseStatus&)> handler)
{
    main->onClosed = std::move(handler);
}

WebSocketState WebSocketClient::State() const
{
    // The main thread's view, which can lag: a connection that has just ended still reads as open
    // until the posted report is handled.
    return main->state;
}

} // namespace Engine
