/*
 * Reads a whole file of the streaming-assets folder into a string. The path is checked before it
 * is joined to the folder, and both a refused path and a file that does not open are thrown to the
 * caller.
 */
#include "game/model/utils/StreamAssetDataUtil.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"

#include <fstream>
#include <sstream>

namespace Utils {

std::string StreamAssetDataUtil::ReadStreamData(const std::string& path)
{
    // The path names a file of the folder, never a way out of it.
    if (!Engine::AssetCatalog::IsPlainRelativePath(path)) {
        throw Engine::ArgumentException("StreamAssetDataUtil: '" + path +
                                        "' is not a plain relative path inside the streaming-assets folder");
    }
    const std::string full = Engine::AssetSystem::StreamingAssetsPath() + "/" + path;
    // Binary mode keeps line endings and other bytes as they are in the file.
    std::ifstream in(full, std::ios::binary);
    if (!in.is_open()) {
        throw Engine::IOException("StreamAssetDataUtil: cannot read " + full);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Utils
