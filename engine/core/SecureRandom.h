#pragma once

#include <cstddef>
#include <string>

namespace Engine {

// Bytes from the operating system's cryptographically secure random source, for secrets that must not be
// guessed (one-time login values). The seedable Random is for gameplay and never serves here. Thread-safe.
class SecureRandom {
public:
    SecureRandom() = delete;

    // `count` random bytes. Throws InvalidOperationException when the source fails.
    static std::string Bytes(std::size_t count);
};

} // namespace Engine
