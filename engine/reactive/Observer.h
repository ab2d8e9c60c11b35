#pragma once

#include <exception>
#include <functional>

namespace Engine {

// What a subscriber is told: each value, then at most one end (an error or completion). An error with no
// handler is written to the log.
template <class T> struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
};

} // namespace Engine
