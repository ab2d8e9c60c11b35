/*
 * Keeps one list of layer names for the whole program, where a name's index is its sorting value.
 */
#include "engine/render/SortingLayer.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<std::string>& Storage()
{
    static std::vector<std::string> layers{std::string(SortingLayer::DefaultName)};
    return layers;
}
} // namespace

void SortingLayer::SetLayers(std::vector<std::string> names)
{
    // The checks run before the stored list is replaced, so a throw leaves the old one in place.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            throw ArgumentException("A sorting layer needs a name");
        }
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
            names.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw ArgumentException("Sorting layer '" + names[i] + "' is listed twice");
        }
    }
    // Adding the default shifts the others up by one: {"Back", "Front"} becomes Default 0, Back 1,
    // Front 2. A value taken before SetLayers may therefore mean another layer afterwards.
    if (std::find(names.begin(), names.end(), DefaultName) == names.end()) {
        names.insert(names.begin(), std::string(DefaultName));
    }
    Storage() = std::move(names);
}

const std::vector<std::string>& SortingLayer::Layers()
{
    return Storage();
}

int SortingLayer::ValueOf(std::string_view name)
{
    const auto& layers = Storage();
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void SortingLayer::Reset()
{
    Storage() = {std::string(DefaultName)};
}

} // namespace Engine
