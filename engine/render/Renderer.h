#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace Engine {

struct RenderContext;

// A sorting layer's name as a template field (checked against SortingLayer when read).
struct SortingLayerField {
    std::string name;
};

// Base of every component the cameras draw in the world. While enabled on an active object it
// is listed for drawing; each camera that sees its object's layer draws it, sorted by sorting
// layer, then sorting order, then the order renderers were made (earlier first, so behind).
// A type that overrides OnEnable or OnDisable calls the Renderer's.
class Renderer : public Component {
public:
    ~Renderer() override;

    const std::string& SortingLayerName() const { return sortingLayerName; }
    // Throws ArgumentException for a name SortingLayer does not list.
    void SetSortingLayerName(const std::string& name);
    // The layer's place in SortingLayer's list.
    int SortingLayerValue() const;
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    // When this renderer was made, relative to the others (ties in sorting go to the earlier).
    uint64_t Sequence() const { return sequence; }

    // The world-space area it covers (used to skip renderers outside a camera's view).
    virtual Rect Bounds() const = 0;
    // Draws into the context's painter in world coordinates.
    virtual void Render(RenderContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The object's transform as a 2D world matrix.
    Affine2D LocalToWorld2D() const;

protected:
    Renderer();
    Renderer(const Renderer& other);
    // Registers the sorting fields under `type`'s name (sortingLayer, sortingOrder).
    template <class T> static void RegisterSortingFields(T& type)
    {
        type.template Property<Engine::SortingLayerField>(
            "sortingLayer", [](const auto& r) { return Engine::SortingLayerField{r.SortingLayerName()}; },
            [](auto& r, Engine::SortingLayerField v) { r.SetSortingLayerName(v.name); });
        type.template Property<int>(
            "sortingOrder", [](const auto& r) { return r.SortingOrder(); },
            [](auto& r, int v) { r.SetSortingOrder(v); });
    }

private:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    uint64_t sequence = 0;
};

// World-space bounding box of a local rectangle under a 2D transform.
Rect TransformBounds(const Affine2D& m, Rect local);

} // namespace Engine
