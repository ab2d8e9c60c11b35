#pragma once

#include "engine/core/Exceptions.h"

#include <string>
#include <vector>

namespace Kelvane::Scripts::Utilities::Utils {

// Helpers over first-in-first-out queues.
class QueueExtensions {
public:
    QueueExtensions() = delete;

    // Enqueues every element of `enu`, in order.
    template <class Q, class R> static void AddRange(Q& queue, const R& enu)
    {
        for (const auto& element : enu) {
            queue.push(element);
        }
    }

    // Dequeues `count` elements into a new list, in dequeue order; a count of 0 or less gives an empty
    // list. Asking for more elements than the queue holds is an invalid-operation error that leaves the
    // queue as it was.
    template <class Q> static std::vector<typename Q::value_type> DequeueIntoList(Q& queue, long long count)
    {
        std::vector<typename Q::value_type> result;
        if (count <= 0) {
            return result;
        }
        if (static_cast<unsigned long long>(count) > queue.size()) {
            throw Engine::InvalidOperationException("Queue empty: asked for " + std::to_string(count) +
                                                    " elements, the queue holds " + std::to_string(queue.size()));
        }
        result.reserve(static_cast<size_t>(count));
        for (long long i = 0; i < count; ++i) {
            result.push_back(std::move(queue.front()));
            queue.pop();
        }
        return result;
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
