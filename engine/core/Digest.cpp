/*
 * Computes MD5 and SHA-256 through OpenSSL's EVP interface. Each digest follows the same path:
 * NewContext creates and initialises a context, Update feeds it, and a final step takes the result
 * out. Files pass through the same context block by block, so memory use does not grow with their
 * size. Owning pointers release the context and the file when an exception leaves a function.
 */
#include "engine/core/Digest.h"

#include "engine/core/Exceptions.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

Context NewContext(const EVP_MD* type, const char* name)
{
    Context context(EVP_MD_CTX_new());
    // EVP calls report success as 1, so other results count as failure here.
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1) {
        throw InvalidOperationException(std::string(name) + " is not available from the crypto library");
    }
    return context;
}

Context NewMd5()
{
    return NewContext(EVP_md5(), "MD5");
}

void Update(EVP_MD_CTX* context, const void* data, size_t size)
{
    // Empty input is skipped, since an empty view may carry a null pointer; the digest of no bytes
    // is still valid.
    if (size > 0 && EVP_DigestUpdate(context, data, size) != 1) {
        throw InvalidOperationException("digest update failed");
    }
}

// Finalises the context, so no more data may be added to it afterwards.
std::string FinishHex(EVP_MD_CTX* context)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) {
        throw InvalidOperationException("MD5 final step failed");
    }
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA3 becomes "A3".
        text.push_back(Hex[digest[i] >> 4]);
        text.push_back(Hex[digest[i] & 0x0F]);
    }
    return text;
}

} // namespace

std::string Digest::Md5Hex(std::string_view bytes)
{
    Context context = NewMd5();
    Update(context.get(), bytes.data(), bytes.size());
    return FinishHex(context.get());
}

std::string Digest::Sha256(std::string_view bytes)
{
    Context context = NewContext(EVP_sha256(), "SHA-256");
    Update(context.get(), bytes.data(), bytes.size());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        throw InvalidOperationException("SHA-256 final step failed");
    }
    // The length is passed explicitly because a raw digest can contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string Digest::Md5HexOfFile(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw IOException("Cannot open \"" + path + "\": " + std::strerror(errno));
    }
    Context context = NewMd5();
    std::array<char, 64 * 1024> block{};
    for (;;) {
        size_t read = std::fread(block.data(), 1, block.size(), file.get());
        Update(context.get(), block.data(), read);
        // A short read means either the end or an error, and ferror tells which. A file of exactly
        // 64 KiB takes a second read of 0 bytes to end the loop.
        if (read < block.size()) {
            if (std::ferror(file.get()) != 0) {
                throw IOException("Cannot read \"" + path + "\"");
            }
            break;
        }
    }
    return FinishHex(context.get());
}

} // namespace Engine
