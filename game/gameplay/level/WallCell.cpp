/*
 * Shows or hides a cell's walls from a list of flags and dresses them all in one sprite, working
 * on edge renderers that the template supplies.
 */
#include "game/gameplay/level/WallCell.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace GamePlay::Level {

void WallCell::SetActive(const std::vector<bool>& flags)
{
    // Fewer flags than edges is accepted: with two flags, edges 0 and 1 are set and the others
    // keep the state they had, which a pooled cell may bring from an earlier level.
    for (size_t i = 0; i < flags.size(); ++i) {
        if (i >= edges.size()) {
            throw Engine::ArgumentOutOfRangeException("WallCell '" + Name() + "': " + std::to_string(flags.size()) +
                                                      " edge flags for " + std::to_string(edges.size()) +
                                                      " edges; a cell has one flag per edge");
        }
        edges[i].Checked().gameObject().SetActive(flags[i]);
    }
}

void WallCell::SetTheme(std::shared_ptr<Engine::Sprite> sprite)
{
    for (const auto& edge : edges) {
        if (Engine::SpriteRenderer* renderer = edge.Get()) {
            renderer->SetSprite(sprite);
        }
    }
}

void WallCell::RegisterType()
{
    Engine::ComponentType<WallCell>("WallCell").Field("edges", &WallCell::edges);
}

} // namespace GamePlay::Level
