/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged. Writing
 * fills a neighbouring ".part" file, which replaces the target only after the stream check has
 * passed.
 */
#include "tools/levels/TextFile.h"

#include "engine/core/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Lanternfall::Levels {

std::string TextFile::Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Engine::IOException("'" + path + "' could not be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void TextFile::Write(const std::string& path, const std::string& text)
{
    // The inner block closes the stream before the rename.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            throw Engine::IOException("'" + part + "' could not be written");
        }
    }
    std::filesystem::rename(part, path);
}

} // namespace Lanternfall::Levels
