#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Message digests. MD5 comes as text: 32 upper-case hexadecimal digits, two per byte in byte order; it
// identifies content (archive versions, caches) and is not a security check. SHA-256 comes as its 32 raw bytes.
class Digest {
public:
    Digest() = delete;

    // MD5 of `bytes`.
    static std::string Md5Hex(std::string_view bytes);
    // MD5 of the whole file at `path`, read in blocks. Throws IOException naming the file when it cannot
    // be opened or read; the file is closed in every case.
    static std::string Md5HexOfFile(const std::string& path);
    // SHA-256 of `bytes`: 32 bytes.
    static std::string Sha256(std::string_view bytes);
};

} // namespace Engine
