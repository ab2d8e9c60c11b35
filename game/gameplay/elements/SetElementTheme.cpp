/*
 * Looks up one sprite by element id in the current theme atlas and hands that same shared sprite
 * to the element's themed components; a missing atlas or sprite changes nothing.
 */
#include "game/gameplay/elements/SetElementTheme.h"

#include "engine/render/SpriteAtlas.h"
#include "game/model/theme/ISetTheme.h"

namespace GamePlay::Elements {

void SetElementTheme(Engine::GameObject& element, const std::string& elementID, Theme::AtlasManager& atlasManager)
{
    if (!atlasManager.ThemeMapAtlas) {
        return;
    }
    std::shared_ptr<Engine::Sprite> sprite = atlasManager.ThemeMapAtlas->GetSprite(elementID);
    if (!sprite) {
        return;
    }
    for (Theme::ISetTheme* themed : element.GetComponentsInChildren<Theme::ISetTheme>(true)) {
        themed->SetTheme(sprite);
    }
}

} // namespace GamePlay::Elements
