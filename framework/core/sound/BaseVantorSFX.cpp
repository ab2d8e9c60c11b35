/*
 * Passes the component's group name to the current sound manager, which it finds through the
 * static Instance, so the component needs no injection.
 */
#include "framework/core/sound/BaseVantorSFX.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/core/sound/MasterVantorSoundManager.h"

namespace Kelvane::Scripts::Sound {

void BaseVantorSFX::OnPlaySfx()
{
    // Checked before the manager is looked up, so a missing name is logged even when there is no
    // sound service.
    if (sfxName.empty()) {
        Engine::Log::Error(Name() + " missing sfx");
        return;
    }
    if (MasterVantorSoundManager* sound = MasterVantorSoundManager::Instance()) {
        sound->PlaySound(sfxName, false);
    }
}

void BaseVantorSFX::RegisterType()
{
    Engine::ComponentType<BaseVantorSFX> type("BaseVantorSFX");
    RegisterSfxFields(type);
}

} // namespace Kelvane::Scripts::Sound
