#pragma once

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "framework/core/assets/IGameAssets.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace Engine {
class Sprite;
class SpriteAtlas;
} // namespace Engine

namespace GamePlay::Theme {

// The four sprite atlases whose pictures follow the player's choices, one holder for the application:
//   ThemeMapAtlas  "tilemap_" + the equipped theme id: "BG", the level background, and the cell sprite named by
//                  the CellID parameter;
//   DecorAtlas     "decor": the decorations' store pictures and the pencil skins;
//   ThemeUIAtlas   "themeUI": the themes' store pictures;
//   TargetAtlas    "targetImg": the level targets, by the character's TargetID.
// Every load is a forced load through the asset cache with automatic release off, so the atlases stay across
// scene switches (an atlas of a theme no longer equipped stays too); a key the cache holds is not loaded again.
//
// Bad content never stops the game: a key the asset catalog lacks (a theme id without a tile set) logs one
// error naming the key, once per key, and the atlas held before stays; a load that fails is reported by the
// asset system and likewise keeps the atlas held before. GetSprite looks sprites up for the game: a name an
// atlas lacks logs once and gives no sprite, so its object draws nothing. Main thread only.
class AtlasManager : public Engine::IInitializable {
public:
    using Inject = Engine::Inject<GameData::UserLocalData, Kelvane::Scripts::Assets::IGameAssets>;
    using Interfaces = Engine::Interfaces<Engine::IInitializable>;

    static constexpr const char* TilemapThemePrefix = "tilemap_";
    static constexpr const char* DecorAtlasName = "decor";
    static constexpr const char* ThemeUIAtlasName = "themeUI";
    static constexpr const char* TargetAtlasName = "targetImg";

    AtlasManager(std::shared_ptr<GameData::UserLocalData> userLocalData,
                 std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets);

    // Null until loaded.
    std::shared_ptr<Engine::SpriteAtlas> ThemeMapAtlas;
    std::shared_ptr<Engine::SpriteAtlas> DecorAtlas;
    std::shared_ptr<Engine::SpriteAtlas> ThemeUIAtlas;
    std::shared_ptr<Engine::SpriteAtlas> TargetAtlas;

    // The container's start step: UpdateThemeMap, then "decor", "themeUI" and "targetImg".
    void Initialize() override;
    // Loads the tile set of the theme equipped now (a tried theme included) into ThemeMapAtlas.
    void UpdateThemeMap();

    // "tilemap_" followed by the theme id.
    static std::string ThemeMapKey(int themeId);

    // The sprite `spriteName` of `atlas`; null, logged once per atlas and name, when the atlas lacks it or is
    // null.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::shared_ptr<Engine::SpriteAtlas>& atlas,
                                              const std::string& spriteName);

private:
    // Replaces `atlas` with the atlas of `key` when it loads; keeps it otherwise.
    void Load(const std::string& key, std::shared_ptr<Engine::SpriteAtlas>& atlas);

    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    std::set<std::string> reportedKeys;
    std::set<std::pair<std::string, std::string>> reportedSprites;
};

} // namespace GamePlay::Theme
