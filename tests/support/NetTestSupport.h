#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/MainThread.h"
#include "engine/net/HttpClient.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace NetTesting {

// An HTTP server inside the test process, on 127.0.0.1 and a free port. Add routes to Server() before
// Start(); handlers run on the server's threads.
class FakeHttpServer {
public:
    FakeHttpServer()
    {
        // One request per connection: an idle kept-alive connection would hold Stop() for seconds.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
    }
    ~FakeHttpServer() { Stop(); }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    httplib::Server& Server() { return server; }
    void Start()
    {
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void Stop()
    {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    int Port() const { return port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

// Steps the main frame loop (1/60 s of game time a frame) until `done` holds or `seconds` of real time have
// passed, letting the HTTP client wait for its sockets between frames, or else waiting until a worker or an
// I/O thread (WebSocket) posts work to the main thread. True when `done` held.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Engine::FrameLoop::Main().Step(1.0 / 60.0);
        if (Engine::HttpClient::Main().ActiveCount() > 0) {
            Engine::HttpClient::Main().WaitForActivity(0.002);
        } else {
            Engine::MainThread::WaitForPosted(std::chrono::milliseconds(1));
        }
    }
    return true;
}

// A port on 127.0.0.1 where nothing listens (bound and released again).
inline int ClosedPort()
{
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

// Bytes written as small numbers, for expected wire data.
inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The message of the exception a completed task ended with, or "(no failure)".
template <class TaskType> std::string FailureOf(TaskType& task)
{
    try {
        task.GetResult();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// A queue between a test and a server handler's thread: Push from either side, Pop waits.
template <class T> class Channel {
public:
    void Push(T value)
    {
        {
            std::lock_guard lock(mutex);
            items.push_back(std::move(value));
        }
        arrived.notify_all();
    }
    // The oldest item, waiting up to `limit`; nullopt when none came.
    std::optional<T> Pop(std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
    {
        std::unique_lock lock(mutex);
        if (!arrived.wait_for(lock, limit, [this] { return !items.empty(); })) {
            return std::nullopt;
        }
        T value = std::move(items.front());
        items.pop_front();
        return value;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<T> items;
};

} // namespace NetTesting
