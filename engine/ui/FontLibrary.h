#pragma once

#include <memory>
#include <string>

namespace Engine {

class Font;

// Finds fonts by name and keeps them open per size.
//
// A text names its font by a bare file name from the system's font folders ("DejaVuSans",
// "DejaVuSans-Bold.ttf"), or by a name registered here; an empty name is the default font,
// DejaVu Sans from fonts-dejavu-core unless a setting chose another file. Names from templates
// are never taken as paths: a name with a slash or ".." is refused. A font that can't be found
// falls back to the default with a warning.
class FontLibrary {
public:
    // The default regular and bold font files (a setting of the application).
    static void SetDefaultFont(std::string regularPath, std::string boldPath = {});
    static const std::string& DefaultFontPath();
    static const std::string& DefaultBoldFontPath();
    // Makes `name` stand for a font file.
    static void RegisterFont(const std::string& name, std::string path);

    // The file a font name stands for; the default's for an unknown or refused name.
    static std::string ResolvePath(const std::string& name, bool bold = false);
    // The font at a pixel size (clamped to 1..512). Throws IOException when even the default
    // font cannot be opened.
    static std::shared_ptr<Font> Get(const std::string& name, int pixelSize, bool bold = false);

    // Closes every font (tests, shut-down).
    static void Clear();
};

} // namespace Engine
