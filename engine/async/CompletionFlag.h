#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Engine {

// A one-shot completion flag carrying a bool: created unset, set once (later sets are ignored). Awaiting it
// gives the value; after it is set, awaiting goes on at once. Awaiters resume synchronously inside Set.
// Destroyed while unset, it cancels its awaiters.
//
//     CompletionFlag isInjected;          // in the constructor
//     isInjected.Set(true);               // in Init
//     co_await isInjected;                // in Enable
class CompletionFlag {
public:
    CompletionFlag();
    ~CompletionFlag();
    CompletionFlag(CompletionFlag&&) noexcept = default;
    CompletionFlag& operator=(CompletionFlag&&) noexcept;
    CompletionFlag(const CompletionFlag&) = delete;
    CompletionFlag& operator=(const CompletionFlag&) = delete;

    // False (and ignored) when the flag is already set.
    bool Set(bool value = true);
    bool IsSet() const;
    // The value set, false while unset.
    bool Value() const;
    Engine::Task<bool> Task() const { return Engine::Task<bool>::FromState(state); }
    Detail::TaskAwaiter<bool, false> GetAwaiter() const { return Detail::TaskAwaiter<bool, false>(state); }

private:
    std::shared_ptr<Detail::TaskState<bool>> state;
};

} // namespace Engine
