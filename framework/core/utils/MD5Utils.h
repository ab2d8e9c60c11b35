#pragma once

#include <string>

namespace Kelvane::Scripts::Utilities::Extension {

// File digests.
class MD5Utils {
public:
    MD5Utils() = delete;

    // The MD5 digest of the whole file as 32 upper-case hexadecimal digits (two per byte, in byte order),
    // or the empty text when the file cannot be opened or read; never throws.
    static std::string GetMD5HashFromFile(const std::string& fileName);
};

} // namespace Kelvane::Scripts::Utilities::Extension
