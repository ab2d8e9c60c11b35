#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <typeinfo>

namespace Engine {

namespace Detail {
std::string Demangle(const char* mangledName);
std::size_t NextTypeId();
} // namespace Detail

// Readable name of a type for messages, e.g. "Signals::GenerateLevelSignal".
template <class T> const std::string& TypeName()
{
    static const std::string name = Detail::Demangle(typeid(T).name());
    return name;
}

// A small dense number per type, stable for the run. Cheaper to look up than std::type_index
// (whose hash reads the mangled name); used as the key of bindings and signal channels.
template <class T> std::size_t TypeId()
{
    static const std::size_t id = Detail::NextTypeId();
    return id;
}

} // namespace Engine
