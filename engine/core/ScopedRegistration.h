#pragma once

#include <functional>

namespace Engine {

// A registration (a callback in a list, a handler on a source) that undoes itself when it is
// destroyed or reset. Move-only; the moved-from object is empty.
class ScopedRegistration {
public:
    ScopedRegistration() = default;
    explicit ScopedRegistration(std::function<void()> remove) : remove(std::move(remove)) {}
    ScopedRegistration(ScopedRegistration&& other) noexcept : remove(std::move(other.remove)) { other.remove = nullptr; }
    ScopedRegistration& operator=(ScopedRegistration&& other) noexcept
    {
        if (this != &other) {
            Reset();
            remove = std::move(other.remove);
            other.remove = nullptr;
        }
        return *this;
    }
    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;
    ~ScopedRegistration() { Reset(); }

    void Reset()
    {
        if (remove) {
            auto undo = std::move(remove);
            remove = nullptr;
            undo();
        }
    }
    bool IsActive() const { return static_cast<bool>(remove); }

private:
    std::function<void()> remove;
};

} // namespace Engine
