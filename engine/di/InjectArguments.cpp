/*
 * Reports mismatches between the arguments a caller gives and the Arg entries of the class being
 * built, as a ResolveException naming both types.
 */
#include "engine/di/InjectArguments.h"

#include "engine/di/ResolveException.h"

namespace Engine {

// Sized from the member because the parameter of the same name is already moved from and empty;
// `values` must therefore be declared before `used`.
InjectArguments::InjectArguments(std::vector<std::any> values) : values(std::move(values)), used(this->values.size()) {}

// Instantiate calls this after both constructor and Init have run, since either may take an
// argument; only the first leftover is named.
void InjectArguments::CheckAllUsed(const std::string& builtType) const
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!used[i]) {
            throw ResolveException("An argument of type '" + Detail::Demangle(values[i].type().name()) +
                                   "' was given for '" + builtType + "' but nothing there takes it (list it as Arg<" +
                                   Detail::Demangle(values[i].type().name()) + ">)");
        }
    }
}

void InjectArguments::ThrowMissing(const std::string& argType, const std::string& builtType)
{
    throw ResolveException("'" + builtType + "' takes an argument of type '" + argType +
                           "' but none was given (pass it with WithArguments, Instantiate or the factory's Create)");
}

} // namespace Engine
