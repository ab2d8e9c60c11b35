#pragma once

#include "engine/anim/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SkeletonGraphic;
}

namespace UI {

// The character a result popup shows by the level's character id: a table from skin id to skeleton data, built
// from two parallel template lists (skinIDs, skinAssets). Main thread only.
class CharacterSkins {
public:
    // Empties the table, then adds entry i of `ids` with entry i of `assets`. ArgumentException for an id listed
    // twice (the entries before it stay) or for lists of different lengths (the table stays empty).
    void Init(const std::vector<std::string>& ids, const std::vector<std::shared_ptr<Engine::SkeletonData>>& assets,
              const std::string& owner);
    // The graphic takes the data of `id` when the table has it (else keeps the data it had), and is built again.
    void Apply(Engine::SkeletonGraphic* graphic, const std::string& id) const;

    const std::map<std::string, std::shared_ptr<Engine::SkeletonData>>& Dictionary() const { return dictionary; }

private:
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> dictionary;
};

} // namespace UI
