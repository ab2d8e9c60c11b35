#pragma once

#include <string>

namespace GameData {

// One element of a level: the pool key of its template and its position before the map offset.
struct ElementData {
    std::string elementID;
    float xPos = 0;
    float yPos = 0;

    bool operator==(const ElementData&) const = default;
};

} // namespace GameData
