/*
 * Turns loaded scene data into a live scene on first activation and returns that same scene on
 * later calls while it stays loaded.
 */
#include "engine/assets/SceneInstance.h"

#include "engine/core/Exceptions.h"

namespace Engine {

SceneInstance::SceneInstance(std::string key, std::shared_ptr<const SceneData> data, LoadSceneMode mode,
                             std::vector<std::shared_ptr<void>> dependencies)
    : key(std::move(key)), data(std::move(data)), mode(mode), dependencies(std::move(dependencies))
{
}

Scene& SceneInstance::Activate()
{
    if (activated) {
        if (Scene* s = scene.Get()) {
            return *s;
        }
        throw InvalidOperationException("The scene '" + key + "' was unloaded");
    }
    // If building throws, activated is still false, so a later call builds again.
    Scene& built = SceneManager::LoadScene(*data, mode);
    activated = true;
    scene = Handle<Scene>(built);
    return built;
}

} // namespace Engine
