/*
 * Keeps the list of loaded scenes and takes them through their life: parsed from JSON into
 * SceneData, built asleep, handed to the container hooks, woken, and in the end destroyed and
 * queued for release. LoadScene (for the scenes it replaces or fails to build), UnloadScene and
 * Reset share EndScene, which destroys the objects, calls the end hook and then unlinks the scene.
 * All state sits in one struct behind State(). Ended scenes move to the runtime's scenesToFree and
 * are released once no BusyScope is open.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/TemplateTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {

namespace {
// The kept-across-loads scene stays out of `scenes`, so single loads, SceneCount and GetSceneAt
// pass it by. `active` points at an entry of `scenes` or is null; SetActiveScene refuses the kept
// scene.
struct SceneState {
    std::vector<std::unique_ptr<Scene>> scenes; // loaded, in load order
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    CallbackList<Scene&, LoadSceneMode> loaded;
    CallbackList<Scene&> unloaded;
    CallbackList<Scene&, Scene&> activeChanged;
    SceneManager::ContainerHooks hooks;
};

SceneState& State()
{
    // Allocated once and not deleted, so no static destructor tears down scenes that are still
    // loaded at exit.
    static SceneState* state = new SceneState();
    return *state;
}

// The returned reference survives growth of the list because scenes are held by pointer. `active`
// is left alone; the caller decides about it.
Scene& AddScene(std::string name, std::string sourceName)
{
    auto& st = State();
    auto scene = std::make_unique<Scene>(std::move(name), std::move(sourceName), false);
    Detail::ObjectAccess::Allocate(*scene);
    Scene& ref = *scene;
    st.scenes.push_back(std::move(scene));
    return ref;
}

// Logs a std::exception from a listener or the end hook, so it can't stop a load or unload
// halfway. Thrown values of other types pass through.
template <class F> void Raise(F&& raise)
{
    try {
        raise();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

// Destroys the scene's objects (all marked destroyed before any callback runs), ends its
// container and the scene itself.
void EndScene(Scene& scene)
{
    auto& st = State();
    auto& rt = Detail::SceneRuntime::Get();
    // Holds back releases, so the end hook and the SceneUnloaded listeners below can still use
    // `scene` after its objects are gone.
    Detail::BusyScope busy;
    // Runs in rounds because destruction callbacks may add new roots. The roots are copied in each
    // round, since DestroyNow erases them from the list being read.
    for (;;) {
        std::vector<Transform*> roots;
        for (Transform* t : Detail::ObjectAccess::Roots(scene)) {
            if (!Detail::ObjectAccess::DestructionRan(t->gameObject())) {
                roots.push_back(t);
            }
        }
        if (roots.empty()) {
            break;
        }
        for (Transform* t : roots) {
            Detail::ObjectAccess::MarkSubtree(t->gameObject());
        }
        for (Transform* t : roots) {
            Detail::ObjectAccess::DestroyNow(t->gameObject());
        }
    }
    if (st.hooks.end) {
        Raise([&] { st.hooks.end(scene); });
    }
    Detail::ObjectAccess::SetLoaded(scene, false);
    Detail::ObjectAccess::Retire(scene);
    // Moving `kept` out leaves it null, so the next KeptAcrossLoadsScene call makes a new scene.
    if (scene.IsKeptAcrossLoads()) {
        rt.scenesToFree.push_back(std::move(st.kept));
    } else {
        auto it = std::find_if(st.scenes.begin(), st.scenes.end(), [&](auto& s) { return s.get() == &scene; });
        if (it != st.scenes.end()) {
            rt.scenesToFree.push_back(std::move(*it));
            st.scenes.erase(it);
        }
    }
    // Comes after the erase, so the front is a different scene. With none left, `active` stays
    // null until GetActiveScene fills it.
    if (st.active == &scene) {
        st.active = st.scenes.empty() ? nullptr : st.scenes.front().get();
    }
    Raise([&] { st.unloaded.Invoke(scene); });
}
} // namespace

namespace Detail {
// The kept scene comes last, so a lookup by name finds an ordinary scene with the same name first.
std::vector<Scene*> LoadedScenesInOrder()
{
    auto& st = State();
    std::vector<Scene*> result;
    for (auto& s : st.scenes) {
        result.push_back(s.get());
    }
    if (st.kept) {
        result.push_back(st.kept.get());
    }
    return result;
}
} // namespace Detail

// --- SceneData

SceneData::SceneData() = default;
// Defined here because the header only forward-declares TemplateTree, and unique_ptr needs the
// complete type to delete it.
SceneData::~SceneData() = default;

// Needs the tree that FromJson sets; a default-constructed SceneData has none.
int SceneData::ObjectCount() const
{
    return static_cast<int>(tree->nodes.size());
}

std::shared_ptr<const SceneData> SceneData::Parse(std::string_view jsonText, const std::string& sourceName)
{
    return FromJson(Detail::ParseJsonText(jsonText, sourceName), sourceName);
}

std::shared_ptr<const SceneData> SceneData::FromJson(const nlohmann::json& json, const std::string& sourceName)
{
    Detail::TreeBuilder builder(sourceName, true);
    FieldReader& r = builder.Reader();
    if (!json.is_object()) {
        r.Expected("a scene object {\"name\": ..., \"objects\": [...]}", json);
    }
    auto data = std::make_shared<SceneData>();
    data->sourceName = sourceName;
    // Unknown keys are errors, so a typo such as "object" is reported instead of loading an empty
    // scene.
    for (auto& [key, value] : json.items()) {
        if (key != "name" && key != "installers" && key != "objects") {
            auto scope = r.Member(key);
            r.Fail("unknown key \"" + key + "\" (a scene takes name, installers and objects)");
        }
    }
    if (json.contains("name")) {
        auto scope = r.Member("name");
        Detail::ReadString(json["name"], data->name, r);
    } else {
        // The file's name without folders and extension.
        std::string stem = sourceName.substr(sourceName.find_last_of('/') + 1);
        // Cuts at the first dot: "levels/Main.scene.json" gives "Main". Without a slash, npos + 1
        // wraps to 0 and the search starts at the whole name.
        data->name = stem.substr(0, stem.find('.'));
    }
    if (json.contains("installers")) {
        auto scope = r.Member("installers");
        const auto& list = json["installers"];
        if (!list.is_array()) {
            r.Expected("an array of installer names", list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto itemScope = r.Index(i);
            std::string installer;
            Detail::ReadString(list[i], installer, r);
            data->installers.push_back(std::move(installer));
        }
    }
    if (json.contains("objects")) {
        auto scope = r.Member("objects");
        const auto& list = json["objects"];
        if (!list.is_array()) {
            r.Expected("an array of objects", list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto itemScope = r.Index(i);
            builder.AddRoot(builder.ParseNode(list[i], -1));
        }
    }
    data->tree = builder.Finish();
    return data;
}

// --- SceneManager

Scene& SceneManager::GetActiveScene()
{
    auto& st = State();
    // Filled on demand with the earliest loaded scene, or a new "Untitled" one when nothing is
    // loaded. ActiveSceneChanged isn't raised here.
    if (st.active == nullptr) {
        st.active = st.scenes.empty() ? &AddScene("Untitled", "") : st.scenes.front().get();
    }
    return *st.active;
}

bool SceneManager::SetActiveScene(Scene& scene)
{
    auto& st = State();
    if (!scene.IsLoaded() || scene.IsKeptAcrossLoads()) {
        return false;
    }
    Scene* previous = st.active;
    st.active = &scene;
    if (previous != &scene && previous != nullptr) {
        Raise([&] { st.activeChanged.Invoke(*previous, scene); });
    }
    return true;
}

Scene& SceneManager::LoadScene(const SceneData& data, LoadSceneMode mode)
{
    auto& st = State();
    // Keeps `previous` alive for the ActiveSceneChanged call below, although a single load has
    // ended it by then.
    Detail::BusyScope busy;
    Scene* previous = st.active;
    if (mode == LoadSceneMode::Single) {
        // The old scenes end completely (objects, then container) before anything new is built.
        std::vector<Scene*> old;
        // Copied first, because EndScene erases from st.scenes.
        for (auto& s : st.scenes) {
            old.push_back(s.get());
        }
        for (Scene* s : old) {
            EndScene(*s);
        }
    }
    Scene& scene = AddScene(data.Name(), data.SourceName());
    // An additive load takes over as active scene only when there is none.
    if (mode == LoadSceneMode::Single || st.active == nullptr) {
        st.active = &scene;
        if (previous != nullptr) {
            Raise([&] { st.activeChanged.Invoke(*previous, scene); });
        }
    }
    // The objects are built active as the file says, but asleep: the container's installers can
    // find them, and nothing wakes before the injection has run.
    Detail::ObjectAccess::SetSuspended(scene, true);
    try {
        Detail::BuildTree(data.Tree(), nullptr, &scene, false);
        if (st.hooks.build) {
            st.hooks.build(scene, data);
        }
    } catch (...) {
        // A scene that can't be built leaves nothing behind.
        Detail::ObjectAccess::SetSuspended(scene, false);
        // Components that never woke get neither OnDisable nor OnDestroy here. Scenes that a
        // single load already ended stay ended.
        EndScene(scene);
        throw;
    }
    // Must follow the build hook, so that Awake and OnEnable find their component injected.
    Detail::ObjectAccess::WakeScene(scene);
    if (st.hooks.start) {
        st.hooks.start(scene);
    }
    Raise([&] { st.loaded.Invoke(scene, mode); });
    return scene;
}

Scene& SceneManager::LoadSceneFromJson(std::string_view jsonText, const std::string& sourceName, LoadSceneMode mode)
{
    // Parsing comes first, so malformed text throws before any loaded scene is touched.
    auto data = SceneData::Parse(jsonText, sourceName);
    return LoadScene(*data, mode);
}

Scene& SceneManager::CreateScene(std::string name)
{
    auto& st = State();
    // LoadScene makes no such check, so names from scene files may repeat. The kept scene's name
    // counts as taken once that scene exists.
    if (GetSceneByName(name) != nullptr) {
        throw InvalidOperationException("A scene named \"" + name + "\" is already loaded");
    }
    Scene& scene = AddScene(std::move(name), "");
    if (st.active == nullptr) {
        st.active = &scene;
    }
    return scene;
}

void SceneManager::UnloadScene(Scene& scene)
{
    if (scene.IsKeptAcrossLoads()) {
        throw InvalidOperationException("The scene of objects kept across loads can't be unloaded");
    }
    if (!scene.IsLoaded()) {
        return;
    }
    auto& st = State();
    // Read before EndScene, which moves `active` on to another scene or null.
    bool wasActive = st.active == &scene;
    EndScene(scene);
    if (wasActive) {
        Scene& next = GetActiveScene();
        Raise([&] { st.activeChanged.Invoke(scene, next); });
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name)
{
    for (Scene* s : Detail::LoadedScenesInOrder()) {
        if (s->Name() == name) {
            return s;
        }
    }
    return nullptr;
}

int SceneManager::SceneCount()
{
    // Creates the "Untitled" scene if nothing is loaded, so the count is at least 1.
    GetActiveScene();
    return static_cast<int>(State().scenes.size());
}

Scene& SceneManager::GetSceneAt(int index)
{
    auto& st = State();
    // Unlike SceneCount this creates nothing, so index 0 is out of range while no scene is loaded.
    if (index < 0 || index >= static_cast<int>(st.scenes.size())) {
        throw ArgumentOutOfRangeException("index", "scene index " + std::to_string(index) + " of " +
                                                       std::to_string(st.scenes.size()) + " loaded scenes");
    }
    return *st.scenes[index];
}

Scene& SceneManager::KeptAcrossLoadsScene()
{
    auto& st = State();
    if (!st.kept) {
        st.kept = std::make_unique<Scene>("DontDestroyOnLoad", "", true);
        Detail::ObjectAccess::Allocate(*st.kept);
    }
    return *st.kept;
}

void SceneManager::DontDestroyOnLoad(GameObject& object)
{
    GameObject& root = object.transform().Root().gameObject();
    if (root.IsDestroyed()) {
        return;
    }
    Scene& kept = KeptAcrossLoadsScene();
    if (&root.GetScene() == &kept) {
        return;
    }
    // Must come before MoveToScene: the root list to erase from is found through the object's
    // current scene.
    Detail::ObjectAccess::RemoveFromSiblings(root.transform());
    Detail::ObjectAccess::Roots(kept).push_back(&root.transform());
    Detail::ObjectAccess::MoveToScene(root, &kept);
}

CallbackList<Scene&, LoadSceneMode>& SceneManager::SceneLoaded()
{
    return State().loaded;
}
CallbackList<Scene&>& SceneManager::SceneUnloaded()
{
    return State().unloaded;
}
CallbackList<Scene&, Scene&>& SceneManager::ActiveSceneChanged()
{
    return State().activeChanged;
}

void SceneManager::Reset()
{
    auto& st = State();
    Detail::BusyScope busy;
    std::vector<Scene*> all;
    for (auto& s : st.scenes) {
        all.push_back(s.get());
    }
    // The kept scene ends last, after the ordinary ones. Listeners and container hooks stay
    // registered throughout.
    for (Scene* s : all) {
        EndScene(*s);
    }
    if (st.kept) {
        EndScene(*st.kept);
    }
    // The empty "Untitled" scene appears with the next call that asks for the active scene.
    st.active = nullptr;
    auto& rt = Detail::SceneRuntime::Get();
    rt.startQueue.clear();
}

void SceneManager::SetContainerHooks(ContainerHooks hooks)
{
    State().hooks = std::move(hooks);
}

} // namespace Engine
