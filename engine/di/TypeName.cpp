/*
 * Supplies the readable type names and the process-wide type numbers, counted up from 0, behind
 * TypeName and TypeId.
 */
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::Detail {

std::string Demangle(const char* mangledName)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
}

std::size_t NextTypeId()
{
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine::Detail
