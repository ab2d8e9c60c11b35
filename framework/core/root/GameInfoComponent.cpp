/*
 * Puts the version string into a label once, at start, and leaves the label's object inactive.
 */
#include "framework/core/root/GameInfoComponent.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/core/root/VantorVersion.h"

namespace Kelvane::Scripts {

void GameInfoComponent::Start()
{
    if (Engine::Text* gameInfoText = GetComponent<Engine::Text>()) {
        gameInfoText->SetText(VantorVersion::FullInfo);
    }
    // Outside the if, so an object without a Text is switched off too.
    gameObject().SetActive(false);
}

} // namespace Kelvane::Scripts
