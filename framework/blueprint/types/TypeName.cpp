/*
 * Turns compiler type names into dotted names and cuts a dotted name down to its last part.
 * SimpleTypeName expects text in the form DottedTypeName returns.
 */
#include "framework/blueprint/types/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

std::string DottedTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to go back through std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

std::string SimpleTypeName(const std::string& fullName)
{
    // Template arguments are cut first because they can hold dots of their own: "A.B<C.D>" becomes
    // "A.B" and then "B".
    size_t end = fullName.find('<');
    std::string head = fullName.substr(0, end);
    size_t dot = head.rfind('.');
    return dot == std::string::npos ? head : head.substr(dot + 1);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
