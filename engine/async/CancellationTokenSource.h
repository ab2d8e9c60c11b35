#pragma once

#include "engine/core/ScopedRegistration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
struct CancellationState {
    bool requested = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
} // namespace Detail

// A request to stop waiting, as seen by the waiting side. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancellationRequested() const { return state && state->requested; }
    bool CanBeCanceled() const { return static_cast<bool>(state); }
    // Runs `callback` when the source is cancelled (at once when it already is) until the registration is
    // destroyed.
    [[nodiscard]] ScopedRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state;
};

// The side that cancels: Cancel() runs every registered callback once, in registration order; later calls do
// nothing. Tokens keep the state alive, so a token outliving its source simply never fires. Main thread only.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state(std::make_shared<Detail::CancellationState>()) {}
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    void Cancel();
    bool IsCancellationRequested() const { return state->requested; }
    CancellationToken Token() const { return CancellationToken(state); }

private:
    std::shared_ptr<Detail::CancellationState> state;
};

} // namespace Engine
