/*
 * Runs HTTP requests on one libcurl multi handle, driven from the frame loop without threads of
 * its own. Send checks the address, sets up an easy handle inside a heap-allocated HttpTransfer
 * and adds it to the shared list. Pump lets curl work, which calls OnHeader, OnBody and OnProgress
 * with that transfer as their user pointer, then takes the finished ones off the list and hands
 * them to Finish, which ends their tasks. AbortAll reaches Finish by a shorter way, with the
 * aborted flag set. Completing a task can run its awaiter at once, so the list is brought up to
 * date before Finish is called.
 */
#include "engine/net/HttpClient.h"

#include "engine/async/CompletionSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace Engine {

const char* ToString(HttpRequestState state)
{
    switch (state) {
    case HttpRequestState::Initial:
        return "Initial";
    case HttpRequestState::Queued:
        return "Queued";
    case HttpRequestState::Processing:
        return "Processing";
    case HttpRequestState::Finished:
        return "Finished";
    case HttpRequestState::Error:
        return "Error";
    case HttpRequestState::Aborted:
        return "Aborted";
    case HttpRequestState::ConnectionTimedOut:
        return "ConnectionTimedOut";
    case HttpRequestState::TimedOut:
        return "TimedOut";
    }
    return "Unknown";
}

namespace Detail {

// One running request: its easy handle, what has arrived, and how to end its task.
struct HttpTransfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpStreamHandler stream;
    HttpResponse response;
    CompletionSource<HttpResponse> done;
    bool headDelivered = false;
    bool aborted = false;
    // A handler's exception, which ends the transfer.
    std::exception_ptr failure;
    int64_t lastDownloaded = -1;
    int64_t lastTotal = -1;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to headerList, which curl does not copy.
    // Freeing a null list does nothing.
    ~HttpTransfer()
    {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }

    bool Streams() const { return static_cast<bool>(stream.onData); }

    // Called before each body fragment and once more from Finish, which covers answers without a
    // body. The flag is set before the handler runs, so a handler that throws is not called a
    // second time.
    void DeliverHead()
    {
        if (headDelivered) {
            return;
        }
        headDelivered = true;
        if (stream.onResponse) {
            stream.onResponse(response);
        }
    }
};

} // namespace Detail

using Detail::HttpTransfer;

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<HttpTransfer>> transfers;
    bool pumping = false;
};

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Header lines of every answer (redirects and "100 Continue" included): a status line starts a new answer.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        transfer.response.headers.clear();
        transfer.response.reason.clear();
        // For "HTTP/1.1 404 Not Found" the rest after the first space is "404 Not Found", giving
        // status 404 and reason "Not Found". "HTTP/2 200" has no second space and leaves the
        // reason empty.
        std::string_view rest = line.substr(line.find(' ') == std::string_view::npos ? line.size() : line.find(' '));
        rest = Trim(rest);
        size_t space = rest.find(' ');
        std::string_view code = rest.substr(0, space);
        int status = 0;
        for (char c : code) {
            // A character that is not a digit makes the status 0, and the check against 999 stops
            // a long run of digits from overflowing the int.
            if (c < '0' || c > '9' || status > 999) {
                status = 0;
                break;
            }
            status = status * 10 + (c - '0');
        }
        transfer.response.statusCode = status;
        if (space != std::string_view::npos) {
            transfer.response.reason = std::string(Trim(rest.substr(space + 1)));
        }
        return length;
    }
    // The blank line that closes a header block has no colon and is passed over.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        transfer.response.headers.push_back(
            HttpHeader{std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return length;
}

// Exceptions must not travel through curl's C code, so a handler's exception is stored in failure
// and curl is told to stop. Finish later hands the stored exception to the task in place of curl's
// write error.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const size_t length = size * count;
    try {
        transfer.DeliverHead();
        if (transfer.Streams()) {
            transfer.stream.onData(std::string_view(data, length));
        } else {
            transfer.response.body.append(data, length);
        }
    } catch (...) {
        transfer.failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// A nonzero return makes curl end the transfer. curl also calls this when nothing has moved, hence
// the comparison with the last pair; that pair starts at -1, so a first report of 0 and 0 still
// gets through.
int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    if (transfer.aborted) {
        return 1;
    }
    if (!transfer.stream.onProgress || (downloaded == transfer.lastDownloaded && downloadTotal == transfer.lastTotal)) {
        return 0;
    }
    transfer.lastDownloaded = downloaded;
    transfer.lastTotal = downloadTotal;
    try {
        transfer.stream.onProgress(downloaded, downloadTotal);
    } catch (...) {
        transfer.failure = std::current_exception();
        return 1;
    }
    return 0;
}

// Rounds up because curl reads 0 as no limit: 0.0004 s is 0.4 ms and becomes 1, not 0. The negated
// comparison also sends NaN to the no-limit case, and values too large for a long are held at
// LONG_MAX before the cast.
long Milliseconds(double seconds)
{
    if (!(seconds > 0)) {
        return 0;
    }
    double ms = std::ceil(seconds * 1000.0);
    return ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(ms);
}

} // namespace

HttpClient& HttpClient::Main()
{
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl(std::make_unique<Impl>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl->multi = curl_multi_init();
    // Early in Update: answers reach their tasks before the frame's gameplay runs.
    pumping = FrameLoop::Main().Add(
        FramePhase::Update, [this] { Pump(); }, INT_MIN);
}

// The order matters: the frame callback goes first so that Pump cannot run again, then the easy
// handles leave the multi handle before they are cleaned up, and curl's global state goes last.
HttpClient::~HttpClient()
{
    pumping.Reset();
    for (auto& transfer : impl->transfers) {
        curl_multi_remove_handle(impl->multi, transfer->easy);
    }
    impl->transfers.clear();
    curl_multi_cleanup(impl->multi);
    curl_global_cleanup();
}

Task<HttpResponse> HttpClient::Send(HttpRequest request, HttpStreamHandler stream)
{
    if (!UrlOpener::IsAllowed(request.url)) {
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(ArgumentException("only http and https addresses with a host can be requested")));
    }
    // curl keeps pointers to this object and to its error buffer, so it must not move in memory.
    // The unique_ptr gives it a fixed address even when the vector grows, and on the early returns
    // below it frees whatever was set up so far.
    auto transfer = std::make_unique<HttpTransfer>();
    transfer->request = std::move(request);
    transfer->stream = std::move(stream);
    HttpTransfer& t = *transfer;
    t.easy = curl_easy_init();
    if (t.easy == nullptr) {
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(InvalidOperationException("the HTTP layer could not start a request")));
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(t.request.timeoutSeconds));
    const std::string agent = "Lanternfall/" + std::string(Application::Version());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    if (t.request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy the post data; it reads from the request stored in the transfer,
        // which must stay unchanged until the transfer ends. The explicit size lets the body hold
        // zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Redirects are followed for GET only; a POST that is answered with a redirect ends with
        // that answer as its result.
        if (t.request.followRedirects) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        }
    }
    auto addLine = [&t](const std::string& line) {
        // A failed append returns null and leaves the old list intact, so the old pointer is kept
        // rather than lost.
        if (curl_slist* list = curl_slist_append(t.headerList, line.c_str())) {
            t.headerList = list;
        }
    };
    if (t.request.disableCache) {
        addLine("Cache-Control: no-cache");
        addLine("Pragma: no-cache");
    }
    // curl would add "Expect: 100-continue" to larger posts and wait for the server's go-ahead.
    addLine("Expect:");
    for (const HttpHeader& header : t.request.headers) {
        // "Name;" is curl's form of a header sent with an empty value.
        addLine(header.name + (header.value.empty() ? ";" : ": " + header.value));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    Task<HttpResponse> task = t.done.Task();
    if (curl_multi_add_handle(impl->multi, easy) != CURLM_OK) {
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(InvalidOperationException("the HTTP layer could not queue a request")));
    }
    impl->transfers.push_back(std::move(transfer));
    return task;
}

void HttpClient::Pump()
{
    // A stream handler runs inside curl_multi_perform and could call Pump again; curl does not
    // allow that nesting, so the inner call returns at once.
    if (impl->pumping || impl->transfers.empty()) {
        return;
    }
    impl->pumping = true;
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    // Take every finished transfer out first: completing a task resumes its awaiter at once, and that may
    // start new requests.
    std::vector<std::pair<std::unique_ptr<HttpTransfer>, int>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl->multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The handle and result are copied out first because removing the handle from the multi
        // handle invalidates the message.
        CURL* easy = message->easy_handle;
        const int result = static_cast<int>(message->data.result);
        curl_multi_remove_handle(impl->multi, easy);
        auto it = std::find_if(impl->transfers.begin(), impl->transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it != impl->transfers.end()) {
            finished.emplace_back(std::move(*it), result);
            impl->transfers.erase(it);
        }
    }
    // Cleared before the tasks complete, so an awaiter resumed by Finish can pump again. The
    // finished transfers are now held only by the local vector, and requests started meanwhile go
    // into the member list without disturbing this loop.
    impl->pumping = false;
    for (auto& [transfer, result] : finished) {
        Finish(*transfer, result);
    }
}

// The checks go from the most specific cause to the least: an abort or a handler's exception also
// shows up as a curl error code, so both must be tested before the code is looked at.
void HttpClient::Finish(HttpTransfer& t, int result)
{
    const auto code = static_cast<CURLcode>(result);
    if (t.aborted) {
        t.done.TrySetCanceled();
        return;
    }
    if (t.failure) {
        t.done.TrySetException(t.failure);
        return;
    }
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.statusCode = static_cast<int>(status);
        try {
            t.DeliverHead();
        } catch (...) {
            t.done.TrySetException(std::current_exception());
            return;
        }
        t.done.TrySetResult(std::move(t.response));
        return;
    }
    HttpRequestState state = HttpRequestState::Error;
    if (code == CURLE_OPERATION_TIMEDOUT) {
        curl_off_t connected = 0;
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
        // The connect time stays 0 when no connection was made. A time-out with 0 is therefore
        // ConnectionTimedOut, while one with 30,000 microseconds is TimedOut.
        state = connected > 0 ? HttpRequestState::TimedOut : HttpRequestState::ConnectionTimedOut;
    }
    // curl's own text for the code: it names no address, header or body.
    std::string message = curl_easy_strerror(code);
    t.done.TrySetException(std::make_exception_ptr(
        HttpRequestException(state, t.response.statusCode, message, t.Streams() ? std::string() : t.response.body)));
}

void HttpClient::AbortAll()
{
    // The whole list is taken over and detached from curl before the first task is canceled. A
    // resumed awaiter may call Send, and its new request then lands in the emptied member list and
    // is not aborted with the rest.
    auto transfers = std::move(impl->transfers);
    impl->transfers.clear();
    for (auto& transfer : transfers) {
        transfer->aborted = true;
        curl_multi_remove_handle(impl->multi, transfer->easy);
    }
    for (auto& transfer : transfers) {
        Finish(*transfer, CURLE_ABORTED_BY_CALLBACK);
    }
}

std::size_t HttpClient::ActiveCount() const
{
    return impl->transfers.size();
}

// Only waits; Pump still has to be called to move the transfers on. The wait is held between 0 and
// 60,000 ms, so 0.25 s gives 250 and 90 s gives 60,000. Without transfers it returns at once
// instead of sleeping through the time.
void HttpClient::WaitForActivity(double seconds)
{
    if (impl->transfers.empty()) {
        return;
    }
    int ms = static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 60000.0));
    curl_multi_poll(impl->multi, nullptr, 0, ms, nullptr);
}

} // namespace Engine
