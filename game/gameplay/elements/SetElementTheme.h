#pragma once

#include "engine/scene/GameObject.h"
#include "game/model/theme/AtlasManager.h"

#include <string>

namespace GamePlay::Elements {

// Dresses a spawned element in the equipped theme: when the theme's tile set (ThemeMapAtlas, as it is now)
// holds a sprite named by the element id ("box", "hole"), every ISetTheme of the element and its children
// (the ElementTheme on its picture) takes it. An element the tile set has no sprite for keeps the look of its
// template; that is no error, so nothing is logged. Call it after the tile set of the build is resolved
// (AtlasManager::UpdateThemeMap).
void SetElementTheme(Engine::GameObject& element, const std::string& elementID, Theme::AtlasManager& atlasManager);

} // namespace GamePlay::Elements
