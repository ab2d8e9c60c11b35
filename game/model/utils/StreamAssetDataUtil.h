#pragma once

#include <string>

namespace Utils {

// Reads a file shipped in the streaming-assets folder, blocking until it is read.
class StreamAssetDataUtil {
public:
    // The text of <streaming assets>/<path>. `path` must be a plain relative path inside that folder
    // (ArgumentException otherwise); IOException when the file cannot be read.
    static std::string ReadStreamData(const std::string& path);
};

} // namespace Utils
