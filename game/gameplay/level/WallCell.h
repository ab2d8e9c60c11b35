#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/model/theme/ISetTheme.h"

#include <memory>
#include <vector>

namespace GamePlay::Level {

// A grid cell of the level, on the cell template: its four edges (walls), each a sprite renderer on an object of
// its own that also carries the edge's collider, so hiding an edge removes its wall. Template field: "edges",
// the edge renderers in the order of a cell's flags (top, down, left, right).
class WallCell : public Engine::Component, public Theme::ISetTheme {
public:
    WallCell() = default;
    WallCell(const WallCell& other) : Engine::Component(other), edges(other.edges) {}

    // Edge i is shown when flags[i] is true and hidden otherwise. ArgumentOutOfRangeException when the flags
    // outnumber the edges (the edges before stay set).
    void SetActive(const std::vector<bool>& flags);
    // Every edge takes `sprite`.
    void SetTheme(std::shared_ptr<Engine::Sprite> sprite) override;

    const std::vector<Engine::Handle<Engine::SpriteRenderer>>& Edges() const { return edges; }

    static void RegisterType();

private:
    std::vector<Engine::Handle<Engine::SpriteRenderer>> edges;
};

} // namespace GamePlay::Level
