#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Detail {
struct HttpTransfer;
}

// Where a request stands; the last four are the ways it can end.
enum class HttpRequestState { Initial, Queued, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };

const char* ToString(HttpRequestState state);

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // An http or https address; any other scheme is refused before a connection is made.
    std::string url;
    // Sent in this order, after the layer's own.
    std::vector<HttpHeader> headers;
    std::string body;
    // The whole request, connection included, in seconds; 0 or less waits without limit.
    double timeoutSeconds = 0;
    // Asks every cache on the way for a fresh answer.
    bool disableCache = false;
    // Follows redirects (GET only; to http and https addresses only, at most five).
    bool followRedirects = false;
};

struct HttpResponse {
    int statusCode = 0;
    // The reason text of the status line ("Not Found"); empty when the server sent none (HTTP/2).
    std::string reason;
    std::vector<HttpHeader> headers;
    // The body; empty for a streamed request, whose body went to its handler.
    std::string body;

    bool IsSuccess() const { return (statusCode >= 200 && statusCode < 300) || statusCode == 304; }
};

// A request that did not finish with an answer: a transport error or a time-out. Its message is the
// transfer layer's description of the failure; it never holds the address, a header or the body.
class HttpRequestException : public IOException {
public:
    HttpRequestException(HttpRequestState state, int statusCode, const std::string& message, std::string content)
        : IOException(message), state(state), statusCode(statusCode), content(std::move(content))
    {
    }
    const char* TypeName() const noexcept override { return "HttpRequestException"; }
    HttpRequestState State() const { return state; }
    // The status of the answer that was under way, or 0.
    int StatusCode() const { return statusCode; }
    // What had arrived of the body of a buffered request.
    const std::string& Content() const { return content; }

private:
    HttpRequestState state;
    int statusCode;
    std::string content;
};

// What a streamed request calls while it runs. All on the main thread.
struct HttpStreamHandler {
    // Once per answer, with its status line and headers, before any of its body (also for an empty body).
    std::function<void(const HttpResponse& head)> onResponse;
    // Body fragments, in order. A handler that throws ends the request with that error.
    std::function<void(std::string_view fragment)> onData;
    // Bytes received and expected so far (the total is 0 while it is not known); only changes are reported.
    std::function<void(int64_t downloaded, int64_t total)> onProgress;
};

// The HTTP client (libcurl's multi interface). Transfers run inside the frame loop: every frame, early in
// the Update phase, the client moves every transfer on as far as it can without blocking, and every
// callback and completion happens there, on the main thread. TLS certificates are always checked and
// nothing of a request (address, headers, body) is ever written to the log. Main thread only.
class HttpClient {
public:
    static HttpClient& Main();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts `request`. The task ends with the answer, whatever its status; with HttpRequestException for a
    // transport error or a time-out; as canceled when the request is aborted; with ArgumentException, at
    // once and before any connection, for an address that is not http or https. With a stream handler
    // carrying onData the body goes to it instead of the response.
    Task<HttpResponse> Send(HttpRequest request, HttpStreamHandler stream = {});

    // Aborts every running request: their tasks end as canceled.
    void AbortAll();
    std::size_t ActiveCount() const;

    // Moves every transfer on (the frame loop calls it).
    void Pump();
    // Blocks until a transfer has something to do or `seconds` have passed (tests and idle loops).
    void WaitForActivity(double seconds);

private:
    HttpClient();
    struct Impl;
    static void Finish(Detail::HttpTransfer& transfer, int result);

    std::unique_ptr<Impl> impl;
    FrameLoop::Registration pumping;
};

} // namespace Engine
