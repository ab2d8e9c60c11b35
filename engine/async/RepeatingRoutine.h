#pragma once

#include "engine/async/Awaitables.h"
#include "engine/core/Lifetime.h"

#include <functional>
#include <memory>

namespace Engine {

// A timed repeating routine: calls its callback every `period` seconds on the main thread (Tasks phase),
// each period counted from the frame of the previous call, until it is stopped, its handle is destroyed,
// or its owner's lifetime ends. A callback that throws is logged and the routine keeps its schedule.
class [[nodiscard]] RepeatingRoutine {
public:
    RepeatingRoutine() = default;
    RepeatingRoutine(RepeatingRoutine&&) noexcept = default;
    RepeatingRoutine& operator=(RepeatingRoutine&& other) noexcept;
    RepeatingRoutine(const RepeatingRoutine&) = delete;
    RepeatingRoutine& operator=(const RepeatingRoutine&) = delete;
    ~RepeatingRoutine() { Stop(); }

    // The callback never runs again; the waiting routine is freed within a frame.
    void Stop();
    bool IsRunning() const;

private:
    friend RepeatingRoutine StartRepeating(double, std::function<void()>, LifetimeToken, DelayType);
    std::unique_ptr<Lifetime> lifetime;
    LifetimeToken owner;
};

// Starts a routine whose first call comes one period from now. `period` must be greater than 0.
RepeatingRoutine StartRepeating(double period, std::function<void()> callback, LifetimeToken owner = {},
                                DelayType type = DelayType::Scaled);

} // namespace Engine
