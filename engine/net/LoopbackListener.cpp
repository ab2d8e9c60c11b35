#include "engine/net/LoopbackListener.h"

#include "engine/async/Awaitables.h"
#include "engine/async/CompletionSource.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace Engine {

std::size_t LoopbackRequest::Count(const std::string& name) const
{
    std::size_t count = 0;
    for (const auto& [key, value] : query) {
        count += key == name ? 1 : 0;
    }
    return count;
}

const std::string* LoopbackRequest::Find(const std::string& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

namespace {

std::string ErrorPage(int status, const std::string& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + std::to_string(status) +
           "</title></head><body>" + text + "</body></html>";
}

// The query of a request target in arrival order, decoded.
std::vector<std::pair<std::string, std::string>> QueryOf(const std::string& target)
{
    std::vector<std::pair<std::string, std::string>> query;
    size_t mark = target.find('?');
    if (mark == std::string::npos) {
        return query;
    }
    std::string rest = target.substr(mark + 1);
    // Without a '#', find gives npos and the whole rest is kept.
    rest = rest.substr(0, rest.find('#'));
    size_t start = 0;
    // Empty parts are skipped, and a name without '=' gets an empty value: `a=1&&b` gives (a, 1)
    // and (b, empty).
    while (start <= rest.size()) {
        size_t end = rest.find('&', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        std::string part = rest.substr(start, end - start);
        if (!part.empty()) {
            // Only the first '=' splits, so `k=a=b` has the value `a=b`.
            size_t equals = part.find('=');
            std::string name = part.substr(0, equals);
            std::string value = equals == std::string::npos ? std::string() : part.substr(equals + 1);
            // Decoding comes after splitting, so an encoded %26 or %3D stays part of its value.
            // The `true` also turns '+' into a space.
            query.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        start = end + 1;
    }
    return query;
}

} // namespace

struct LoopbackListener::Shared {
    // Ends the wait (when it is still open) and closes the socket; main thread.
    void Close()
    {
        {
            // The lock is released before the join. The handler takes the same mutex, so joining
            // while holding it could wait forever.
            std::lock_guard lock(mutex);
            settled = true;
        }
        // False after the first close, which makes repeated calls harmless. After the join no
        // handler uses this object any more.
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    httplib::Server server;
    std::thread thread;
    std::string path;
    Examiner examiner;
    int port = 0;
    std::mutex mutex;
    bool settled = false;
    CompletionSource<LoopbackRequest> accepted;
};

LoopbackListener::LoopbackListener(uint16_t port, std::string path, Examiner examiner)
    : shared(std::make_shared<Shared>())
{
    Shared& s = *shared;
    s.path = std::move(path);
    s.examiner = std::move(examiner);
    // One worker: the requests of one browser, one at a time.
    s.server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    // One request per connection, so an idle kept-alive connection does not occupy the only
    // worker.
    s.server.set_keep_alive_max_count(1);
    s.server.set_read_timeout(5, 0);
    s.server.set_write_timeout(5, 0);
    s.server.set_payload_max_length(16 * 1024);
    // The library's default also sets SO_REUSEPORT, which would let another program of the same user bind
    // this port beside us and receive the redirect. Only SO_REUSEADDR (a quick rebind after a close) stays.
    s.server.set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Keeps a body the handler has already set, such as the 410 page or the examiner's own
        // error page.
        if (response.body.empty()) {
            response.set_content(ErrorPage(response.status, "This address does not answer that request."),
                                 "text/html; charset=utf-8");
        }
    });
    // A raw pointer, because the server is a member of Shared: a shared_ptr held by its handler
    // would form a cycle and never be freed.
    Shared* raw = &s;
    s.server.Get(".*", [raw](const httplib::Request& request, httplib::Response& response) {
        // The route matches every path and the comparison is done here, so `path` is taken
        // literally and not as a regular expression.
        if (request.path != raw->path) {
            response.status = 404;
            return;
        }
        LoopbackRequest seen{request.path, QueryOf(request.target)};
        // Held while the examiner runs, so Close waits for a verdict in progress. An examiner that
        // called Stop would block on this lock.
        std::lock_guard lock(raw->mutex);
        if (raw->settled) {
            response.status = 410;
            response.set_content(ErrorPage(410, "This sign-in has already ended."), "text/html; charset=utf-8");
            return;
        }
        Verdict verdict;
        try {
            verdict = raw->examiner(seen);
        } catch (...) {
            // An exception counts as a refusal: the browser gets the 500 page and the wait goes
            // on.
            verdict = Verdict{false, LoopbackReply{500, ErrorPage(500, "The request could not be examined.")}};
        }
        response.status = verdict.reply.status;
        response.set_content(verdict.reply.html, "text/html; charset=utf-8");
        if (verdict.accept) {
            raw->settled = true;
            raw->accepted.TrySetResult(std::move(seen));
        }
    });
    const std::string host = "127.0.0.1";
    if (port == 0) {
        s.port = s.server.bind_to_any_port(host);
    } else if (s.server.bind_to_port(host, port)) {
        s.port = port;
    } else {
        s.port = -1;
    }
    // Covers both branches, since bind_to_any_port also reports failure as a negative number.
    // Throwing before the thread starts leaves nothing to join.
    if (s.port <= 0) {
        throw IOException("the loopback listener cannot bind 127.0.0.1 port " + std::to_string(port));
    }
    s.thread = std::thread([raw] { raw->server.listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs: wait for it (it starts at once).
    for (int i = 0; i < 5000 && !s.server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

LoopbackListener::~LoopbackListener()
{
    Stop();
}

uint16_t LoopbackListener::Port() const
{
    return static_cast<uint16_t>(shared->port);
}

bool LoopbackListener::IsListening() const
{
    // Stays true after a request is accepted; it turns false once Stop or the time-out has joined
    // the thread.
    return shared->thread.joinable();
}

Task<LoopbackRequest> LoopbackListener::Wait(double timeoutSeconds)
{
    if (timeoutSeconds > 0 && !shared->accepted.IsCompleted()) {
        // The watchdog ends with the listener; `shared` keeps the source alive while it waits.
        auto watchdog = [](std::shared_ptr<Shared> s, double seconds, LifetimeToken owner) -> Task<void> {
            co_await Delay(seconds, DelayType::Unscaled);
            // Closing first means no request can be accepted between the time-out and its
            // exception. If one was accepted earlier, the exception changes nothing.
            s->Close();
            s->accepted.TrySetException(
                std::make_exception_ptr(LoopbackTimeoutException("no request reached the loopback listener in time")));
        };
        watchdog(shared, timeoutSeconds, lifetime.Token()).Forget();
    }
    return shared->accepted.Task();
}

void LoopbackListener::Stop()
{
    // Closing comes before canceling, or a request could still be accepted and answered as a
    // success after its task was canceled.
    shared->Close();
    shared->accepted.TrySetCanceled();
    lifetime.End();
}

} // namespace Engine
