#pragma once

#include <memory>

namespace Engine {

// Lifetime tokens tie work (tasks, tweens, repeating routines, subscriptions) to an
// owner: the owner holds a Lifetime, the work holds a LifetimeToken and checks
// IsAlive() before it touches the owner again. Main thread only.
class LifetimeToken {
public:
    // An empty token belongs to no owner and never ends.
    LifetimeToken() = default;

    bool IsAlive() const { return !state || *state; }
    bool IsEnded() const { return !IsAlive(); }
    bool IsOwned() const { return static_cast<bool>(state); }

private:
    friend class Lifetime;
    explicit LifetimeToken(std::shared_ptr<bool> state) : state(std::move(state)) {}
    std::shared_ptr<bool> state;
};

class Lifetime {
public:
    Lifetime() : state(std::make_shared<bool>(true)) {}
    ~Lifetime() { *state = false; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeToken Token() const { return LifetimeToken(state); }
    // Ends every token handed out so far; later tokens start a new lifetime.
    void End()
    {
        if (state) {
            *state = false;
        }
        state = std::make_shared<bool>(true);
    }
    bool IsAlive() const { return *state; }

private:
    std::shared_ptr<bool> state;
};

} // namespace Engine
