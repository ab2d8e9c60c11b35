/*
 * Fetches an object template for an installer and blocks until the load has ended, so the caller
 * gets either a template or an exception naming the installer.
 */
#include "game/startup/InstallerTemplates.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"

namespace Installers {

std::shared_ptr<const Engine::ObjectTemplate> RequireTemplate(const std::string& installer, const std::string& key)
{
    Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    if (assets == nullptr) {
        throw Engine::InvalidOperationException(installer + ": no asset system for the template '" + key + "'");
    }
    auto handle = assets->LoadAssetAsync<Engine::ObjectTemplate>(key);
    // A null result means the load failed; the handle then supplies the reason for the message.
    if (auto loaded = handle.WaitForCompletion()) {
        return loaded;
    }
    throw Engine::InvalidOperationException(installer + ": the template '" + key +
                                            "' did not load: " + handle.ExceptionMessage());
}

} // namespace Installers
