/*
 * Holds one process-wide function that turns an id into skeleton data; Set has to run before the
 * first Resolve, and results are not cached here.
 */
#include "engine/anim/SkeletonDataResolver.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
SkeletonDataResolver::Function& Current()
{
    // Created on first use, so it is ready even for a call made during static initialization.
    static SkeletonDataResolver::Function function;
    return function;
}
} // namespace

void SkeletonDataResolver::Set(Function function)
{
    Current() = std::move(function);
}

void SkeletonDataResolver::Clear()
{
    Current() = nullptr;
}

bool SkeletonDataResolver::IsSet()
{
    return static_cast<bool>(Current());
}

std::shared_ptr<SkeletonData> SkeletonDataResolver::Resolve(const std::string& id)
{
    if (!Current()) {
        throw InvalidOperationException("No skeleton data resolver is set, so the skeleton '" + id +
                                        "' can't be found");
    }
    // An exception thrown by the function itself passes through unchanged.
    auto data = Current()(id);
    if (!data) {
        throw KeyNotFoundException("No skeleton data '" + id + "'");
    }
    return data;
}

} // namespace Engine
