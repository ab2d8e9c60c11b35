/*
 * Keeps the platform's version text in a function-local static, which later calls return by
 * reference.
 */
#include "framework/core/root/VantorVersion.h"

#include "engine/platform/Application.h"

namespace Kelvane::Scripts {

const std::string& VantorVersion::Version()
{
    static const std::string version(Engine::Application::Version());
    return version;
}

} // namespace Kelvane::Scripts
