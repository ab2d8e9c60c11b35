/*
 * Draws 128 random bits per call from the calling thread's generator, overwrites the version and
 * variant bits, and prints the result as hyphenated hexadecimal.
 */
#include "framework/utils/Uuid.h"

#include <cstdint>
#include <random>

namespace Kelvane::Scripts::Utilities::Utils {

std::string Uuid::NewV4Text()
{
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    uint64_t high = generator();
    uint64_t low = generator();
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // variant 10xx
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    // Writes the lowest `nibbles` digits of `value`, highest first. Higher bits are ignored, so
    // callers shift without masking: put(high >> 16, 4) prints just bits 16 to 31.
    auto put = [&](uint64_t value, int nibbles) {
        for (int i = nibbles - 1; i >= 0; --i) {
            text.push_back(digits[(value >> (i * 4)) & 0xF]);
        }
    };
    put(high >> 32, 8);
    text.push_back('-');
    put(high >> 16, 4);
    text.push_back('-');
    put(high, 4);
    text.push_back('-');
    put(low >> 48, 4);
    text.push_back('-');
    put(low, 12);
    return text;
}

} // namespace Kelvane::Scripts::Utilities::Utils
