#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace Engine {

// Hands work to the main thread from any thread. Posted functions run in order at the start of the next
// Tasks phase of the frame loop (a function posted while that queue runs waits for the next frame). An
// exception thrown by one is logged and the others still run.
class MainThread {
public:
    static void Post(std::function<void()> action);
    // True on the frame loop's thread.
    static bool IsCurrent();
    static std::size_t PendingCount();
    // Blocks the calling thread until something has been posted or `timeout` has passed; true when work is
    // waiting. Lets a main thread that has nothing to draw (tests, headless waits on I/O) sleep until a
    // worker or an I/O thread hands it something.
    static bool WaitForPosted(std::chrono::milliseconds timeout);
    // Runs everything posted before this call; the task scheduler calls it. Returns how many ran.
    static std::size_t RunPosted();
};

} // namespace Engine
