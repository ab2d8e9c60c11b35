/*
 * Keeps two process-wide lists of probes, one for alpha and one for anchored position, and
 * searches them for a way to read and write that property on a bound object. The Add functions
 * fill a list through Put, and the public Find functions search it through the shared template.
 * List order is registration order and decides which type wins.
 */
#include "engine/timeline/PropertyBindings.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {
template <class Probe> using ProbeList = std::vector<std::pair<std::type_index, Probe>>;

// A function-local static is built on first use, so a registration made during static
// initialisation finds the list ready.
ProbeList<PropertyBindings::AlphaProbe>& AlphaProbes()
{
    static ProbeList<PropertyBindings::AlphaProbe> probes;
    return probes;
}
ProbeList<PropertyBindings::AnchoredPositionProbe>& AnchoredProbes()
{
    static ProbeList<PropertyBindings::AnchoredPositionProbe> probes;
    return probes;
}

template <class Probe> void Put(ProbeList<Probe>& list, std::type_index type, Probe probe)
{
    // A repeated type is replaced in place and so keeps its rank in the search order.
    for (auto& [t, p] : list) {
        if (t == type) {
            p = std::move(probe);
            return;
        }
    }
    list.emplace_back(type, std::move(probe));
}

template <class V, class Probe> std::optional<PropertyAccess<V>> Find(Object* target, const ProbeList<Probe>& probes)
{
    if (!IsAlive(target)) {
        return std::nullopt;
    }
    // A bound component is tried by itself first, so it beats an earlier registered type elsewhere
    // on its object.
    if (auto* c = dynamic_cast<Component*>(target)) {
        for (const auto& [type, probe] : probes) {
            if (auto access = probe(*c)) {
                return access;
            }
        }
    }
    GameObject* go = PropertyBindings::ObjectOf(target);
    if (go == nullptr) {
        return std::nullopt;
    }
    // Types are the outer loop, so registration order outranks component order: with A registered
    // before B, an object carrying B then A gives A.
    for (const auto& [type, probe] : probes) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            Component& c = go->GetComponentAt(i);
            if (c.IsDestroyed()) {
                continue;
            }
            if (auto access = probe(c)) {
                return access;
            }
        }
    }
    return std::nullopt;
}
} // namespace

GameObject* PropertyBindings::ObjectOf(Object* target)
{
    if (!IsAlive(target)) {
        return nullptr;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        return go;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        return &c->gameObject();
    }
    return nullptr;
}

std::optional<PropertyAccess<float>> PropertyBindings::FindAlpha(Object* target)
{
    return Find<float>(target, AlphaProbes());
}

std::optional<PropertyAccess<Vector2>> PropertyBindings::FindAnchoredPosition(Object* target)
{
    return Find<Vector2>(target, AnchoredProbes());
}

void PropertyBindings::AddAlpha(std::type_index type, AlphaProbe probe)
{
    Put(AlphaProbes(), type, std::move(probe));
}

void PropertyBindings::AddAnchoredPosition(std::type_index type, AnchoredPositionProbe probe)
{
    Put(AnchoredProbes(), type, std::move(probe));
}

} // namespace Engine
