/*
 * Fills a string through OpenSSL's generator and throws rather than return unfilled bytes.
 */
#include "engine/core/SecureRandom.h"

#include "engine/core/Exceptions.h"

#include <openssl/rand.h>

#include <climits>

namespace Engine {

std::string SecureRandom::Bytes(std::size_t count)
{
    std::string bytes(count, '\0');
    // RAND_bytes takes an int length, so bigger counts are refused before the cast.
    if (count > static_cast<std::size_t>(INT_MAX) ||
        (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)) {
        throw InvalidOperationException("the secure random source failed");
    }
    return bytes;
}

} // namespace Engine
