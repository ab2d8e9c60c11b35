/*
 * Turns JSON text, from a file or from memory, into an object template; the file path goes through
 * Parse as well.
 */
#include "engine/ui/ViewTemplate.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/UIComponents.h"

#include <fstream>
#include <sstream>

namespace Engine {

std::shared_ptr<const ObjectTemplate> ViewTemplate::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException("Cannot read the view template '" + path + "'");
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::shared_ptr<const ObjectTemplate> ViewTemplate::Parse(std::string_view json, const std::string& sourceName)
{
    // Must precede the parse, which needs the component types the JSON names.
    RegisterUIComponents();
    return ObjectTemplate::Parse(json, sourceName);
}

} // namespace Engine
