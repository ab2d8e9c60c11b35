/*
 * Keeps one hub connection over a WebSocket: it opens the socket, exchanges the handshake, matches
 * completions to waiting calls and watches for silence. ConnectAsync waits on the handshake
 * source, which OnReceived completes when the answer arrives; from then on OnReceived cuts the
 * bytes into frames and Dispatch acts on them. Tick sends pings and enforces the time limits.
 * Closes, time-outs and protocol errors all lead to End, which acts once per connection and fails
 * whatever still waits. Listeners and awaiters can destroy the connection while it calls them, so
 * a lifetime token is checked before members are used again.
 */
#include "engine/net/HubConnection.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HubProtocol.h"

#include <exception>
#include <variant>

namespace Engine {

namespace {

// Texts from the server go into log lines cut short.
std::string Clip(const std::string& text)
{
    constexpr std::size_t limit = 100;
    return text.size() <= limit ? text : text.substr(0, limit) + "...";
}

std::string Seconds(double seconds)
{
    // to_string gives six decimals: "15.000000" loses its zeros and then the dot to become "15",
    // while "2.500000" becomes "2.5".
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text;
}

template <class Handler, class... Args> void Raise(const Handler& handler, Args&... args)
{
    if (!handler) {
        return;
    }
    // The copy keeps the running function alive if the listener replaces the handler or destroys
    // the connection that holds it. A logged exception does not stop the caller, so End can finish
    // its work after a listener has thrown.
    Handler copy = handler;
    try {
        copy(args...);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

// Joins several lambdas into one object whose call operator is overloaded, so std::visit picks the
// lambda by message type. A message type that no lambda accepts fails to compile.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

// The parameter has been moved from by the time reader is built, so the size comes from the
// member, which has to be declared before reader.
HubConnection::HubConnection(std::string uri, HubConnectionOptions options)
    : uri(std::move(uri)), options(std::move(options)), reader(this->options.maximumMessageSize)
{
}

HubConnection::~HubConnection()
{
    // Coroutines of this connection end without resuming; then the socket goes, so nothing calls back.
    lifetime.End();
    ticker.Reset();
    socket.reset();
}

void HubConnection::SetAuthenticationProvider(std::shared_ptr<IHubAuthenticationProvider> provider)
{
    authentication = std::move(provider);
}

Task<void> HubConnection::ConnectAsync()
{
    co_await BindLifetime(lifetime.Token());
    if (state != HubConnectionState::Disconnected) {
        throw InvalidOperationException("The hub connection can only be started when it is disconnected");
    }
    // Set before the first wait on the network, so a second ConnectAsync in the meantime is
    // refused.
    state = HubConnectionState::Connecting;
    handshakeAnswered = false;
    connected = false;

    std::exception_ptr failure;
    try {
        WebSocketRequest request{uri, {}};
        if (authentication) {
            request.url = authentication->PrepareUri(request.url);
            authentication->PrepareRequest(request);
        }
        socket = std::make_unique<WebSocketClient>(options.webSocket);
        socket->SetMessageHandler([this](std::vector<std::uint8_t> bytes) { OnReceived(std::move(bytes)); });
        socket->SetClosedHandler([this](const WebSocketCloseStatus& status) { OnSocketClosed(status); });
        reader = HubFrameReader(options.maximumMessageSize);
        co_await socket->Connect(std::move(request));
        // CloseAsync may have run during the wait and already called End. The throw then fails
        // this task, and the End below finds the state Disconnected and does nothing.
        if (state != HubConnectionState::Connecting) {
            throw HubException("The connection was closed");
        }
        // The answer may come in any frame from now on; until then the ticker watches the time.
        handshake.emplace();
        // The task is taken before the request goes out, because OnReceived or End may complete
        // the handshake source as soon as an answer or a failure comes in.
        Task<void> answered = handshake->Task();
        socket->Enqueue(HubProtocol::HandshakeRequest());
        socketOpenedAt = lastSent = lastReceived = Time::UnscaledTime();
        ticker = FrameLoop::Main().Add(FramePhase::Update, [this] { Tick(); });
        co_await std::move(answered);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        End(std::nullopt);
        std::rethrow_exception(failure);
    }
    state = HubConnectionState::Connected;
    Raise(OnConnected, *this);
}

// While connecting there is nothing to wait for: End fails the handshake, and with it the
// ConnectAsync that waits on it. A second call during closing returns at once, without waiting for
// the first. The End after the socket's close has no effect if OnSocketClosed got there before it.
Task<void> HubConnection::CloseAsync()
{
    co_await BindLifetime(lifetime.Token());
    if (state == HubConnectionState::Disconnected || state == HubConnectionState::Disconnecting) {
        co_return;
    }
    if (state == HubConnectionState::Connecting) {
        End(std::nullopt);
        co_return;
    }
    state = HubConnectionState::Disconnecting;
    co_await socket->Close();
    End(std::nullopt);
}

void HubConnection::RequireConnected() const
{
    if (state != HubConnectionState::Connected) {
        throw InvalidOperationException("The hub connection is not connected");
    }
}

// The invocation carries no id and leaves no entry in pending, so the task follows the socket's
// send and not an answer from the server. The token is looked at only here, before anything is
// sent. Not being connected throws straight to the caller, not through the task.
Task<void> HubConnection::SendAsync(std::string target, MessagePackValue::Array arguments,
                                    CancellationToken cancellation)
{
    RequireConnected();
    if (cancellation.IsCancellationRequested()) {
        return Task<void>::FromCanceled();
    }
    std::vector<std::uint8_t> bytes = HubProtocol::Frame(
        HubProtocol::Invocation(HubInvocation{std::nullopt, std::move(target), std::move(arguments)}));
    lastSent = Time::UnscaledTime();
    return socket->Send(std::move(bytes));
}

Task<MessagePackValue> HubConnection::InvokeAsync(std::string target, MessagePackValue::Array arguments)
{
    RequireConnected();
    std::string id = std::to_string(nextInvocationId++);
    // The frame is built before the entry in pending, so arguments that fail to encode leave no
    // call waiting. The entry in turn comes before the send, so that a completion finds it.
    std::vector<std::uint8_t> bytes =
        HubProtocol::Frame(HubProtocol::Invocation(HubInvocation{id, std::move(target), std::move(arguments)}));
    Task<MessagePackValue> result = pending[id].Task();
    socket->Enqueue(std::move(bytes));
    lastSent = Time::UnscaledTime();
    return result;
}

// The bytes may hold part of a frame or several at once; reader keeps what is incomplete until the
// next call. The first bytes of a connection are the handshake answer, and frames behind it in the
// same message are handled in this same call. Bytes of an unfinished frame also count as a sign of
// life for the server time-out.
void HubConnection::OnReceived(std::vector<std::uint8_t> bytes)
{
    if (state == HubConnectionState::Disconnected) {
        return;
    }
    lastReceived = Time::UnscaledTime();
    const LifetimeToken alive = lifetime.Token();
    try {
        reader.Append(bytes);
        if (!handshakeAnswered) {
            std::optional<std::string> answer = reader.ReadHandshake();
            if (!answer) {
                return;
            }
            handshakeAnswered = true;
            if (std::optional<std::string> refused = HubProtocol::ParseHandshakeResponse(*answer)) {
                End("The server refused the handshake: " + *refused);
                return;
            }
            connected = true;
            // ConnectAsync goes on from here, at once.
            if (handshake) {
                handshake->TrySetResult();
            }
            if (alive.IsEnded()) {
                return;
            }
        }
        // Completing the handshake has already moved the state to Connected by now. Frames are
        // still read while disconnecting, so late completions reach their calls; once a close
        // message has led to End, the loop stops and the frames behind it are dropped.
        while (state == HubConnectionState::Connected || state == HubConnectionState::Disconnecting) {
            std::optional<std::vector<std::uint8_t>> frame = reader.Next();
            if (!frame) {
                break;
            }
            Dispatch(HubProtocol::Parse(*frame));
            if (alive.IsEnded()) {
                return;
            }
        }
    } catch (const FormatException& e) {
        if (alive.IsAlive()) {
            End(std::string("The server sent data that breaks the hub protocol: ") + e.what());
        }
    }
}

void HubConnection::Dispatch(HubMessage message)
{
    std::visit(Overloaded{
                   [](HubInvocation& call) {
                       Log::Warning("[Hub] Ignored the server's call of '" + Clip(call.target) +
                                    "': this client handles no server calls");
                   },
                   [this](HubCompletion& completion) {
                       auto found = pending.find(completion.invocationId);
                       if (found == pending.end()) {
                           Log::Warning("[Hub] Dropped a completion for '" + Clip(completion.invocationId) +
                                        "', which no invocation waits for");
                           return;
                       }
                       // Taken out of the map before it is completed, because the awaiter runs at
                       // once and may start another call, which changes pending, or destroy the
                       // connection.
                       CompletionSource<MessagePackValue> source = std::move(found->second);
                       pending.erase(found);
                       if (completion.error) {
                           source.TrySetException(std::make_exception_ptr(HubException(*completion.error)));
                       } else {
                           source.TrySetResult(std::move(completion.result));
                       }
                   },
                   [](HubPing&) {},
                   [this](HubClose& close) {
                       if (close.error) {
                           End("The server closed the connection with the following error: " + *close.error);
                       } else {
                           End(std::nullopt);
                       }
                   },
                   [](HubIgnoredMessage& other) {
                       Log::Warning("[Hub] Ignored a message of type " + std::to_string(other.type));
                   },
               },
               message);
}

void HubConnection::OnSocketClosed(const WebSocketCloseStatus& status)
{
    if (state == HubConnectionState::Disconnected) {
        return;
    }
    // In WebSocket, 1000 is the normal closure. It ends without an error, as does whatever code
    // arrives after this side began to close; otherwise code 1001 with reason "bye" gives an error
    // text ending in "status 1001: bye".
    if (status.failed) {
        End(status.error);
    } else if (state == HubConnectionState::Disconnecting || status.code == 1000) {
        End(std::nullopt);
    } else {
        End("The WebSocket connection closed with status " + std::to_string(status.code) +
            (status.reason.empty() ? std::string() : ": " + Clip(status.reason)));
    }
}

void HubConnection::Tick()
{
    const double now = Time::UnscaledTime();
    // The handshake limit counts from the moment the socket opened, so the time spent connecting
    // is not part of it.
    if (!connected) {
        if (state == HubConnectionState::Connecting && now - socketOpenedAt >= options.handshakeTimeoutSeconds) {
            End("The server did not answer the handshake within " + Seconds(options.handshakeTimeoutSeconds) + " s");
        }
        return;
    }
    if (state != HubConnectionState::Connected) {
        return;
    }
    if (now - lastReceived >= options.serverTimeoutSeconds) {
        End("Server timeout (" + Seconds(options.serverTimeoutSeconds) +
            " s) elapsed without receiving a message from the server");
        return;
    }
    // SendAsync and InvokeAsync also move lastSent, so pings go out only in quiet spells: with an
    // interval of 15 s and the last send at 100, the first tick at 115 or later sends one.
    if (now - lastSent >= options.keepAliveIntervalSeconds) {
        socket->Enqueue(HubProtocol::Frame(HubProtocol::Ping()));
        lastSent = now;
    }
}

// The state changes first, so later calls, including those caused by closing the socket here,
// return at once and the first reason stands. An opening that never got its handshake answer
// raises no event; its failure shows only in the ConnectAsync task.
void HubConnection::End(std::optional<std::string> error)
{
    if (state == HubConnectionState::Disconnected) {
        return;
    }
    const bool wasConnected = connected;
    state = HubConnectionState::Disconnected;
    connected = false;
    ticker.Reset();
    if (socket) {
        socket->Close().Forget();
    }
    // Both are moved into locals because a listener may connect again at once and fill the members
    // anew. A moved-from optional still counts as holding a value, hence the reset.
    std::optional<CompletionSource<void>> opening = std::move(handshake);
    handshake.reset();
    auto calls = std::move(pending);
    pending.clear();

    // Each step below may run its listeners' code at once, which may end this connection's owner.
    const LifetimeToken alive = lifetime.Token();
    if (wasConnected) {
        if (error) {
            Raise(OnError, *this, *error);
        } else {
            Raise(OnClosed, *this);
        }
        if (alive.IsEnded()) {
            return;
        }
    }
    if (opening) {
        opening->TrySetException(std::make_exception_ptr(HubException(error ? *error : "The connection was closed")));
        if (alive.IsEnded()) {
            return;
        }
    }
    // The calls live in a local, so the loop itself stays valid if an awaiter destroys the
    // connection; the check then ends it early.
    for (auto& [id, call] : calls) {
        call.TrySetException(
            std::make_exception_ptr(HubException("Invocation canceled due to the underlying connection being closed")));
        if (alive.IsEnded()) {
            return;
        }
    }
}

} // namespace Engine
