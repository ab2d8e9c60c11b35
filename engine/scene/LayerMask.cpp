/*
 * Maps layer numbers to names and back through one table shared by all callers. A rename shows in
 * the next lookup, while masks already built keep their bits.
 */
#include "engine/scene/LayerMask.h"

#include "engine/core/Exceptions.h"

#include <array>

namespace Engine {

namespace {
std::array<std::string, LayerMask::Count>& Names()
{
    static std::array<std::string, LayerMask::Count> names = [] {
        std::array<std::string, LayerMask::Count> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        return n;
    }();
    return names;
}

void CheckLayer(int layer)
{
    if (layer < 0 || layer >= LayerMask::Count) {
        throw ArgumentOutOfRangeException("layer", "a layer is 0 to 31, not " + std::to_string(layer));
    }
}
} // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers are skipped, so an empty name gives -1. When two layers share a name, the
    // lower number wins.
    auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        if (!names[i].empty() && names[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    CheckLayer(layer);
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    CheckLayer(layer);
    Names()[layer] = std::move(name);
}

unsigned LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    unsigned mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) {
            // With the default names, {"Default", "UI"} gives 1 | 32 = 33.
            mask |= 1u << layer;
        }
    }
    return mask;
}

} // namespace Engine
