#pragma once

namespace Kelvane::Scripts::Utilities::Utils {

// Helpers over last-in-first-out stacks.
class StackExtensions {
public:
    StackExtensions() = delete;

    // Pushes every element of a sequence, list or array in order; the last one ends on top.
    template <class S, class R> static void PushRange(S& source, const R& enumerable)
    {
        for (const auto& element : enumerable) {
            source.push(element);
        }
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
