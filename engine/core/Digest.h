#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Message digests as text: 32 upper-case hexadecimal digits for MD5, two per byte in byte order.
// MD5 identifies content (archive versions, caches); it is not a security check.
class Digest {
public:
    Digest() = delete;

    // MD5 of `bytes`.
    static std::string Md5Hex(std::string_view bytes);
    // MD5 of the whole file at `path`, read in blocks. Throws IOException naming the file when it cannot
    // be opened or read; the file is closed in every case.
    static std::string Md5HexOfFile(const std::string& path);
};

} // namespace Engine
