#pragma once

#include <string>

namespace Kelvane::Scripts::Utilities::Utils {

// Random version-4 UUIDs.
class Uuid {
public:
    Uuid() = delete;

    // 36 characters: 32 lower-case hexadecimal digits in groups 8-4-4-4-12 joined by hyphens, with the
    // version nibble 4 and the variant bits 10. Thread-safe; each thread has its own seeded generator.
    static std::string NewV4Text();
};

} // namespace Kelvane::Scripts::Utilities::Utils
