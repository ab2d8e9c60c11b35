/*
 * Keeps a lookup from skin id to skeleton data and gives a graphic the entry asked for; Init has
 * to fill it before Apply can find a skin.
 */
#include "game/ui/common/CharacterSkins.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Exceptions.h"

namespace UI {

void CharacterSkins::Init(const std::vector<std::string>& ids,
                          const std::vector<std::shared_ptr<Engine::SkeletonData>>& assets, const std::string& owner)
{
    dictionary.clear();
    if (ids.size() != assets.size()) {
        throw Engine::ArgumentException(owner + ": skinIDs has " + std::to_string(ids.size()) +
                                        " entries and skinAssets " + std::to_string(assets.size()) +
                                        "; give one skeleton data per skin id");
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        // emplace refuses a key that is already there: for the ids a, b, a the third entry throws,
        // with a and b stored.
        if (!dictionary.emplace(ids[i], assets[i]).second) {
            throw Engine::ArgumentException(owner + ": the skin id '" + ids[i] + "' is listed twice");
        }
    }
}

void CharacterSkins::Apply(Engine::SkeletonGraphic* graphic, const std::string& id) const
{
    if (graphic == nullptr) {
        return;
    }
    if (auto found = dictionary.find(id); found != dictionary.end()) {
        graphic->SetSkeletonDataAsset(found->second);
    }
    // Runs for an unknown id too; true forces a rebuild of a graphic that is already set up.
    graphic->Initialize(true);
}

} // namespace UI
