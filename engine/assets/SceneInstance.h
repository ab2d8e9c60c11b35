#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A scene loaded through the asset system (AssetSystem::LoadSceneAsync): the scene file's data, and the scene
// built from it once activated. The scene is named after its catalog key.
class SceneInstance {
public:
    SceneInstance(std::string key, std::shared_ptr<const SceneData> data, LoadSceneMode mode,
                  std::vector<std::shared_ptr<void>> dependencies);

    const std::string& Key() const { return key; }
    LoadSceneMode Mode() const { return mode; }
    const SceneData& Data() const { return *data; }
    // The scene while it is loaded; null before activation and after it was unloaded or replaced.
    Scene* GetScene() const { return scene.Get(); }
    bool IsActivated() const { return activated; }

    // Builds the scene (SceneManager::LoadScene in the instance's mode) when it was loaded without activation;
    // does nothing once built. Exceptions from building propagate.
    Scene& Activate();

private:
    std::string key;
    std::shared_ptr<const SceneData> data;
    LoadSceneMode mode;
    // What the scene's sprites come from, kept while the instance lives.
    std::vector<std::shared_ptr<void>> dependencies;
    Handle<Scene> scene;
    bool activated = false;
};

} // namespace Engine
