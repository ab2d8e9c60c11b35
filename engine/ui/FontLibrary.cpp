/*
 * Maps a font name to a file, and a file, size and style to one shared open Font. Get first calls
 * ResolvePath, which tries registered names and then the system folders, and falls back to the
 * default file. All state sits in one Library object: resolved remembers the outcome of name
 * lookups, open the fonts, and warned the names already reported. Changing the defaults or a
 * registration must empty resolved, because its paths may rest on the old settings.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace Engine {

namespace {
struct Library {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::map<std::string, std::string> registered;
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<Font>> open;
    std::map<std::pair<std::string, bool>, std::string> resolved;
    std::set<std::string> warned;
};

Library& Lib()
{
    // Never deleted, so its fonts are not closed during static destruction at exit; Clear lets go
    // of them earlier.
    static Library* lib = new Library();
    return *lib;
}

// Searched in this order, the first match winning; subfolders are not searched.
const char* const FontFolders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts",
                                   "/usr/local/share/fonts"};

// A slash fails the character list, so "fonts/x" is refused, as is "../x"; "DejaVuSans-Bold.ttf"
// passes. Non-ASCII letters are refused too.
bool IsBareName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ' ';
    });
}

void WarnOnce(const std::string& name, const std::string& why)
{
    // The name alone is the key, so a second problem with the same name stays silent until Clear.
    if (Lib().warned.insert(name).second) {
        Log::Warning("The font \"" + name + "\" " + why + "; the default font is used instead");
    }
}
} // namespace

void FontLibrary::SetDefaultFont(std::string regularPath, std::string boldPath)
{
    Library& lib = Lib();
    lib.regular = std::move(regularPath);
    // Must follow the assignment above: without a bold path, the new regular file is copied.
    lib.bold = boldPath.empty() ? lib.regular : std::move(boldPath);
    lib.resolved.clear();
}

// The reference is to the live setting, so a later SetDefaultFont changes what it reads.
const std::string& FontLibrary::DefaultFontPath()
{
    return Lib().regular;
}

const std::string& FontLibrary::DefaultBoldFontPath()
{
    return Lib().bold;
}

void FontLibrary::RegisterFont(const std::string& name, std::string path)
{
    Lib().registered[name] = std::move(path);
    Lib().resolved.clear();
}

std::string FontLibrary::ResolvePath(const std::string& name, bool bold)
{
    Library& lib = Lib();
    if (name.empty()) {
        return bold ? lib.bold : lib.regular;
    }
    // The bold flag is part of the key because an unknown name falls back to a different file for
    // each style.
    if (auto it = lib.resolved.find({name, bold}); it != lib.resolved.end()) {
        return it->second;
    }
    std::string path;
    // Registered names come before the bare-name check, so they may hold any characters. The same
    // file serves both styles.
    if (auto it = lib.registered.find(name); it != lib.registered.end()) {
        path = it->second;
    } else if (!IsBareName(name)) {
        WarnOnce(name, "is not a font name (names hold no folders)");
    } else {
        std::string file = name;
        // "DejaVuSans" becomes "DejaVuSans.ttf"; a name with any extension is looked up as it
        // stands.
        if (std::filesystem::path(file).extension().empty()) {
            file += ".ttf";
        }
        for (const char* folder : FontFolders) {
            std::filesystem::path candidate = std::filesystem::path(folder) / file;
            std::error_code ec;
            // With the error code, an unreadable folder counts as no match instead of throwing.
            if (std::filesystem::is_regular_file(candidate, ec)) {
                path = candidate.string();
                break;
            }
        }
        if (path.empty()) {
            WarnOnce(name, "was not found in the system's font folders");
        }
    }
    if (path.empty()) {
        path = bold ? lib.bold : lib.regular;
    }
    lib.resolved[{name, bold}] = path;
    return path;
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& name, int pixelSize, bool bold)
{
    pixelSize = std::clamp(pixelSize, 1, 512);
    std::string path = ResolvePath(name, bold);
    // The default bold face is its own file; other fonts are emboldened by the renderer.
    bool synthetic = bold && path != Lib().bold;
    Library& lib = Lib();
    // The clamped size goes into the key, so requests for 600 and 512 share one font.
    auto key = std::make_tuple(path, pixelSize, synthetic);
    if (auto it = lib.open.find(key); it != lib.open.end()) {
        return it->second;
    }
    std::shared_ptr<Font> font;
    try {
        font = std::make_shared<Font>(path, pixelSize, synthetic);
    } catch (const IOException&) {
        std::string fallback = bold ? lib.bold : lib.regular;
        // The default itself failed, so there is nothing left to fall back to.
        if (path == fallback) {
            throw;
        }
        WarnOnce(name, "could not be opened");
        font = std::make_shared<Font>(fallback, pixelSize, false);
    }
    // Stored under the requested path even when the fallback was opened, so later requests do not
    // retry the broken file.
    lib.open.emplace(key, font);
    return font;
}

// Fonts that callers still hold stay open until their last shared_ptr goes. Registrations and
// default paths are kept.
void FontLibrary::Clear()
{
    Lib().open.clear();
    Lib().resolved.clear();
    Lib().warned.clear();
}

} // namespace Engine
