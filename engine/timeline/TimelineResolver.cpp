/*
 * Holds one process-wide lookup function and turns its null result into an exception, so callers
 * of Resolve get an asset or a throw.
 */
#include "engine/timeline/TimelineResolver.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
TimelineResolver::Function& Current()
{
    // Built on first use, so Set works even during another file's static initialisation.
    static TimelineResolver::Function function;
    return function;
}
} // namespace

void TimelineResolver::Set(Function function)
{
    Current() = std::move(function);
}

void TimelineResolver::Clear()
{
    Current() = nullptr;
}

bool TimelineResolver::IsSet()
{
    return static_cast<bool>(Current());
}

std::shared_ptr<TimelineAsset> TimelineResolver::Resolve(const std::string& key)
{
    if (!Current()) {
        throw InvalidOperationException("No timeline resolver is set, so the timeline '" + key + "' can't be found");
    }
    // Exceptions from the function itself pass through unchanged.
    auto asset = Current()(key);
    if (!asset) {
        throw KeyNotFoundException("No timeline '" + key + "'");
    }
    return asset;
}

} // namespace Engine
