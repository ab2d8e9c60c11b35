#pragma once

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// One request that reached a loopback listener on its path: the query, percent-decoded, every parameter
// in the order it came (a repeated name appears more than once).
struct LoopbackRequest {
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;

    // How often `name` appears in the query.
    std::size_t Count(const std::string& name) const;
    // The first value of `name`, or null.
    const std::string* Find(const std::string& name) const;
};

// The answer a listener writes to the browser.
struct LoopbackReply {
    int status = 200;
    std::string html;
};

// The listener has given up: the awaited request did not come in time.
ENGINE_DECLARE_EXCEPTION(LoopbackTimeoutException, Exception);

// A one-shot HTTP listener on the loopback interface (cpp-httplib), for the browser's redirect back to the
// application:
// - it binds 127.0.0.1 once, on the given port or on a free one (port 0), and keeps that socket until it
//   stops, so no other program can take the port between choosing and listening; a busy port is an
//   IOException;
// - it answers GET requests for its path only; other paths and methods get an error page, and so do
//   request lines past the HTTP layer's limit;
// - each request for its path goes to the examiner (on the listener's own thread, so it must only read
//   its argument and immutable data). The first request the examiner accepts ends the wait with that
//   request; one it refuses gets its error page and the wait goes on;
// - once a request is accepted, or the listener is stopped, later requests get an error page.
// Waiting happens on the main thread: Wait's task resumes there. Destroying the listener stops it.
class LoopbackListener {
public:
    // What to do with a request for the path: accept it (the reply is written and the wait ends) or not.
    struct Verdict {
        bool accept = false;
        LoopbackReply reply;
    };
    using Examiner = std::function<Verdict(const LoopbackRequest& request)>;

    LoopbackListener(uint16_t port, std::string path, Examiner examiner);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // The port the listener is bound to.
    uint16_t Port() const;
    bool IsListening() const;

    // The first accepted request. Fails with LoopbackTimeoutException after `timeoutSeconds` of unscaled time
    // (0 or less: no limit), and ends as canceled when the listener stops first. One wait per listener.
    Task<LoopbackRequest> Wait(double timeoutSeconds);

    // Stops listening (idempotent); a running wait ends as canceled.
    void Stop();

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    Lifetime lifetime;
};

} // namespace Engine
