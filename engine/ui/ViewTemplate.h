#pragma once

#include "engine/scene/ObjectTemplate.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// View templates: object templates (see ObjectTemplate) made of UI components, kept as JSON
// files under assets/views. Every UI object gives its transform as
// "transform": {"type": "RectTransform", "anchorMin": [x, y], "anchorMax": [x, y],
// "pivot": [x, y], "anchoredPosition": [x, y], "sizeDelta": [w, h], "rotation": z,
// "scale": [x, y, z]}. Both forms register the UI components first.
class ViewTemplate {
public:
    // Throws IOException naming the file when it can't be read, FormatException naming the file
    // and the place (line and column, or the JSON path of the bad value) when it is malformed.
    static std::shared_ptr<const ObjectTemplate> LoadFile(const std::string& path);
    static std::shared_ptr<const ObjectTemplate> Parse(std::string_view json, const std::string& sourceName);
};

} // namespace Engine
