#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Detail {
struct TemplateTree;
}

enum class LoadSceneMode { Single, Additive };

// A scene file read from JSON:
//   { "name": "GameScene", "installers": ["GameSceneInstaller"], "objects": [ <object>, ... ] }
// Each object has the form of an object template (see ObjectTemplate); references
// ({"ref": "Root/Child"}) start at a root object's name. Errors name the file and the place.
class SceneData {
public:
    static std::shared_ptr<const SceneData> Parse(std::string_view jsonText, const std::string& sourceName);
    static std::shared_ptr<const SceneData> FromJson(const nlohmann::json& json, const std::string& sourceName);
    ~SceneData();

    const std::string& Name() const { return name; }
    const std::string& SourceName() const { return sourceName; }
    // Names of the registered scene installers the scene's container runs, in order.
    const std::vector<std::string>& Installers() const { return installers; }
    // Number of objects the scene's file describes.
    int ObjectCount() const;

    SceneData();
    const Detail::TemplateTree& Tree() const { return *tree; }

private:
    std::string name;
    std::string sourceName;
    std::vector<std::string> installers;
    std::unique_ptr<Detail::TemplateTree> tree;
};

// The loaded scenes. A single load first destroys the objects of every loaded scene but
// the kept-across-loads one (their OnDisable/OnDestroy run) and ends those scenes, and
// only then builds the new scene; an additive load adds a scene. Loads and unloads are
// synchronous (the asset system runs them from its load handles). Main thread only.
class SceneManager {
public:
    static Scene& GetActiveScene();
    // New objects without a parent join the active scene. False for an unloaded scene.
    static bool SetActiveScene(Scene& scene);

    // Builds the scene's objects (active as the file says, but with their callbacks held
    // back), then (with container hooks set) its container, installers and injection, then
    // wakes the objects (Awake, OnEnable in hierarchy order), then starts the container and
    // raises SceneLoaded. A single load makes it the active scene. When building throws, the
    // new scene is ended again and the exception propagates.
    static Scene& LoadScene(const SceneData& data, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& LoadSceneFromJson(std::string_view jsonText, const std::string& sourceName,
                                    LoadSceneMode mode = LoadSceneMode::Single);
    // An empty scene, added to the loaded ones.
    static Scene& CreateScene(std::string name);
    // Destroys the scene's objects at once (callbacks run), ends it, raises SceneUnloaded.
    // When it was the active scene, the first other loaded scene becomes active (a new
    // empty one when none is left). The kept-across-loads scene can't be unloaded.
    static void UnloadScene(Scene& scene);

    static Scene* GetSceneByName(std::string_view name);
    // Loaded scenes in load order, without the kept-across-loads scene.
    static int SceneCount();
    static Scene& GetSceneAt(int index);
    static Scene& KeptAcrossLoadsScene();

    // Moves the root of `object`'s hierarchy into the kept-across-loads scene.
    static void DontDestroyOnLoad(GameObject& object);

    static CallbackList<Scene&, LoadSceneMode>& SceneLoaded();
    static CallbackList<Scene&>& SceneUnloaded();
    // (previous active scene, new active scene)
    static CallbackList<Scene&, Scene&>& ActiveSceneChanged();

    // Destroys every object of every scene, the kept ones included, at once, and starts
    // over with one empty active scene ("Untitled"). Application shut-down and tests.
    static void Reset();

    // Scene-container hooks, set by the container integration (SceneContext). Each is
    // called with the scene being loaded or unloaded.
    struct ContainerHooks {
        // After the objects are built, before they are activated: make the container,
        // run the installers, inject the components.
        std::function<void(Scene&, const SceneData&)> build;
        // After activation: start the container.
        std::function<void(Scene&)> start;
        // After the scene's objects were destroyed: end and drop the container.
        std::function<void(Scene&)> end;
    };
    static void SetContainerHooks(ContainerHooks hooks);
};

inline void DontDestroyOnLoad(GameObject& object)
{
    SceneManager::DontDestroyOnLoad(object);
}

} // namespace Engine
