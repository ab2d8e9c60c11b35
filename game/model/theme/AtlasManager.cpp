/*
 * Loads the sprite atlases through the asset cache and hands out their sprites, turning missing
 * content into a single logged error. Initialize starts the loads together and then runs Load for
 * each one; UpdateThemeMap repeats only the theme part, for the id equipped at that moment. The
 * two sets of reported names last as long as the manager, so asking again for the same missing
 * item stays quiet.
 */
#include "game/model/theme/AtlasManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace GamePlay::Theme {

AtlasManager::AtlasManager(std::shared_ptr<GameData::UserLocalData> localData,
                           std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets)
    : userLocalData(std::move(localData)), gameAssets(std::move(assets))
{
    // The members are checked, not the parameters, since those were moved from above.
    if (!userLocalData || !gameAssets) {
        throw Engine::ArgumentNullException(!userLocalData ? "userLocalData" : "gameAssets");
    }
}

std::string AtlasManager::ThemeMapKey(int themeId)
{
    // Theme id 3 gives "tilemap_3".
    return fmt::format("{}{}", TilemapThemePrefix, themeId);
}

void AtlasManager::Initialize()
{
    // The four loads start together, so their images decode side by side on the loading threads; each is then
    // taken in turn.
    std::vector<Engine::AssetHandle<Engine::SpriteAtlas>> started;
    const Engine::AssetSystem* system = Engine::AssetSystem::Current();
    for (const std::string& key : {ThemeMapKey(userLocalData->CurrentThemeID), std::string(DecorAtlasName),
                                   std::string(ThemeUIAtlasName), std::string(TargetAtlasName)}) {
        // A key the catalog lacks is skipped without a message; Load reports it below.
        if (system != nullptr && system->Catalog().Contains(key)) {
            started.push_back(gameAssets->LoadAssetAsync<Engine::SpriteAtlas>(key, false, ""));
        }
    }
    // The handles in started live until the function returns, so the early requests are still held
    // while Load asks for the same keys.
    UpdateThemeMap();
    Load(DecorAtlasName, DecorAtlas);
    Load(ThemeUIAtlasName, ThemeUIAtlas);
    Load(TargetAtlasName, TargetAtlas);
}

void AtlasManager::UpdateThemeMap()
{
    Load(ThemeMapKey(userLocalData->CurrentThemeID), ThemeMapAtlas);
}

void AtlasManager::Load(const std::string& key, std::shared_ptr<Engine::SpriteAtlas>& atlas)
{
    // A key the catalog lacks is a content error: said once here (the level builder asks again for every cell),
    // instead of a failed load per call.
    const Engine::AssetSystem* system = Engine::AssetSystem::Current();
    if (system == nullptr || !system->Catalog().Contains(key)) {
        // insert gives true only for a key not yet in the set, which limits the message to once;
        // the failed-load branch below shares the set.
        if (reportedKeys.insert(key).second) {
            Engine::Log::Error(fmt::format("AtlasManager: there is no sprite atlas '{}' in the asset catalog; {}", key,
                                           atlas ? "the atlas held before stays" : "nothing is drawn from it"));
        }
        return;
    }
    std::shared_ptr<Engine::SpriteAtlas> loaded;
    try {
        loaded = gameAssets->ForceLoadAsset<Engine::SpriteAtlas>(key, false);
    } catch (const std::exception& e) {
        if (reportedKeys.insert(key).second) {
            Engine::Log::Error(fmt::format("AtlasManager: the sprite atlas '{}' did not load: {}", key, e.what()));
        }
    }
    // An exception and a null result both arrive here with loaded empty, so the caller's atlas is
    // replaced only by a real one.
    if (loaded) {
        atlas = std::move(loaded);
    }
}

std::shared_ptr<Engine::Sprite> AtlasManager::GetSprite(const std::shared_ptr<Engine::SpriteAtlas>& atlas,
                                                        const std::string& spriteName)
{
    std::shared_ptr<Engine::Sprite> sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    if (!sprite) {
        const std::string source = atlas ? atlas->Source() : std::string("(no atlas loaded)");
        // Without an atlas the source is the same placeholder text, so one name missing from two
        // unloaded atlases is logged once.
        if (reportedSprites.emplace(source, spriteName).second) {
            Engine::Log::Error(fmt::format("AtlasManager: the sprite atlas {} has no sprite '{}'; nothing is drawn "
                                           "for it",
                                           source, spriteName));
        }
    }
    return sprite;
}

} // namespace GamePlay::Theme
