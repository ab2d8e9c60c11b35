/*
 * Wraps the engine's file digest so that a failure reaches the caller as an empty string, not an
 * exception.
 */
#include "framework/core/utils/MD5Utils.h"

#include "engine/core/Digest.h"

#include <exception>

namespace Kelvane::Scripts::Utilities::Extension {

std::string MD5Utils::GetMD5HashFromFile(const std::string& fileName)
{
    try {
        return Engine::Digest::Md5HexOfFile(fileName);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace Kelvane::Scripts::Utilities::Extension
