#pragma once

#include <string>

namespace Lanternfall::Levels {

// Whole text files, as the level tool reads and writes them.
class TextFile {
public:
    // IOException naming the path when it cannot be read.
    static std::string Read(const std::string& path);
    // Writes beside the file first and then puts it in place, so that a failed write leaves the old file;
    // IOException naming the path when it cannot be written.
    static void Write(const std::string& path, const std::string& text);
};

} // namespace Lanternfall::Levels
