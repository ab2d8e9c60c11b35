#pragma once

#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// A loaded scene: a name and its root objects, in order. Scenes are made and unloaded by
// the SceneManager; keep a Handle<Scene> across frames. A scene's Token() ends when it
// unloads, after its objects were destroyed.
class Scene final : public Object {
public:
    ~Scene() override;

    const std::string& Name() const { return name; }
    // The file the scene was read from ("" for one made in code).
    const std::string& SourceName() const { return sourceName; }
    bool IsLoaded() const { return loaded; }
    // The scene that keeps objects across single loads.
    bool IsKeptAcrossLoads() const { return keptAcrossLoads; }

    int RootCount() const { return static_cast<int>(roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    // The first root object with this name (destroyed ones skipped), or null.
    GameObject* FindRoot(std::string_view rootName) const;

    Scene(std::string name, std::string sourceName, bool keptAcrossLoads);

private:
    friend struct Detail::ObjectAccess;
    std::string name;
    std::string sourceName;
    bool loaded = true;
    bool keptAcrossLoads = false;
    // While a scene is built its objects are active but receive no callbacks yet.
    bool suspended = false;
    std::vector<Transform*> roots;
};

} // namespace Engine
