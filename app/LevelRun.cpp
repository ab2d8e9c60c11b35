/*
 * Brings the game up to its running level scene and takes it down again. The constructor registers
 * the component types, sets up physics and parses the timelines and skeletons into maps that the
 * engine's global resolvers read through this object. Start builds the project container, fills
 * its tables, makes it known to the scenes and only then loads the level scene, running frames
 * meanwhile. Stop undoes the container, and the destructor also removes the resolvers, which must
 * not outlive the maps.
 */
#include "app/LevelRun.h"

#include "app/GameServicesInstaller.h"
#include "app/LevelRunSceneInstaller.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineComponents.h"
#include "engine/timeline/TimelineResolver.h"
#include "engine/ui/UIComponents.h"
#include "framework/screenflow/director/SceneDirector.h"

#include <chrono>
#include <string>
#include <thread>

namespace Lanternfall::App {

namespace {

// A text entry of the catalog, loaded at once; `what` names it in the error.
std::shared_ptr<const Engine::TextAsset> RequireText(Engine::AssetSystem& assets, const std::string& key,
                                                     const std::string& what)
{
    // The handle is kept in a variable because it holds the reason for a failure: when the text is
    // null, its message goes into the exception, as in "The collision matrix did not load: ...".
    auto handle = assets.LoadAssetAsync<Engine::TextAsset>(key);
    auto text = handle.WaitForCompletion();
    if (!text) {
        throw Engine::InvalidOperationException("The " + what + " did not load: " + handle.ExceptionMessage());
    }
    return text;
}

} // namespace

LevelRun::LevelRun(Engine::AssetSystem& assetSystem, Engine::PreferenceStore& store)
    : assets(assetSystem), preferences(store)
{
    RegisterComponentTypes();
    LoadPhysicsSettings(assets);
    // Timelines and skeletons that templates name are the catalog's text entries labelled "timeline" (by their
    // key, "ViewIntro") and "skeleton" (by the id after "anim/", "boy"). They are read here, on the main thread,
    // because templates resolve them while they load, which may be on a loading thread; a name the catalog lacks
    // resolves to nothing.
    for (const std::string& key : assets.Catalog().KeysWithLabel("timeline")) {
        // The pointer returned by RequireText is a temporary that lives until the end of the
        // statement, so the text stays valid while Parse reads it.
        timelines[key] = Engine::TimelineAsset::Parse(RequireText(assets, key, "timeline '" + key + "'")->text,
                                                      assets.Catalog().Find(key)->path);
    }
    for (const std::string& key : assets.Catalog().KeysWithLabel("skeleton")) {
        // rfind with position 0 matches only at the start, so it is a prefix test. "anim/boy"
        // loses its first five characters and becomes "boy"; a key without the prefix is kept
        // whole. Two keys that give the same id would leave only the later skeleton in the map.
        const std::string id = key.rfind(SkeletonPrefix, 0) == 0 ? key.substr(SkeletonPrefix.size()) : key;
        skeletons[id] = Engine::SkeletonData::Parse(RequireText(assets, key, "skeleton '" + id + "'")->text,
                                                    assets.Catalog().Find(key)->path);
    }
    // Set after all the loading above: if a text is missing the constructor throws, the destructor
    // does not run, and no resolver is left holding a dead `this`. The maps are not written after
    // this point, so lookups from loading threads only read them.
    Engine::TimelineResolver::Set([this](const std::string& key) -> std::shared_ptr<Engine::TimelineAsset> {
        auto found = timelines.find(key);
        return found != timelines.end() ? found->second : nullptr;
    });
    Engine::SkeletonDataResolver::Set([this](const std::string& id) -> std::shared_ptr<Engine::SkeletonData> {
        auto found = skeletons.find(id);
        return found != skeletons.end() ? found->second : nullptr;
    });
}

LevelRun::~LevelRun()
{
    // The container goes first, while names still resolve for services being disposed. The
    // resolvers must then be cleared before the maps they read are destroyed, right after this
    // body.
    Stop();
    Engine::TimelineResolver::Clear();
    Engine::SkeletonDataResolver::Clear();
}

void LevelRun::Stop()
{
    // The check lets Stop run before Start, after a Start that threw, or twice, as when the
    // destructor follows an explicit Stop.
    if (project) {
        project->Dispose();
        project.reset();
    }
    Engine::SceneContext::SetProjectContainer(nullptr);
}

void LevelRun::RegisterComponentTypes()
{
    Engine::RegisterRenderComponents();
    Engine::RegisterAudioComponentTypes();
    Engine::RegisterPhysicsComponentTypes();
    Engine::RegisterUIComponents();
    Engine::RegisterTimelineComponents();
    Engine::RegisterAnimComponents();
    GameServicesInstaller::RegisterComponentTypes();
    LevelRunSceneInstaller::Register();
}

void LevelRun::LoadPhysicsSettings(Engine::AssetSystem& assets)
{
    auto matrix = RequireText(assets, "CollisionMatrix", "collision matrix");
    Engine::Physics2D::LoadCollisionMatrixFromJson(matrix->text, assets.Catalog().Find("CollisionMatrix")->path);
    Engine::Physics2D::SetGravity({0, 0});
}

void LevelRun::Start()
{
    project = Engine::DiContainer::Create();
    // A shared pointer with an empty owner: it points at the store but never deletes it, so the
    // container can hold an object that belongs to the caller.
    project->Bind<Engine::PreferenceStore>().FromInstance(
        std::shared_ptr<Engine::PreferenceStore>(std::shared_ptr<void>(), &preferences));
    project->Install<GameServicesInstaller>(assets);
    project->Start();
    // The tables must be full before the scene loads, because LevelRunSceneManager picks its first
    // level from them as soon as it is initialized.
    GameServicesInstaller::LoadTables(*project);
    Engine::SceneContext::SetProjectContainer(project);
    auto director = project->Resolve<Kelvane::Scripts::ScreenFlow::Managers::SceneDirector>();
    auto load = director->LoadSingleSceneAsync(LevelRunSceneInstaller::SceneName);
    // The scene's assets load on loading threads: frames run (a millisecond apart) until they are in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LoadSeconds);
    // The load needs the main frame loop to advance, so blocking here without running frames would
    // not finish it. The time is checked only between frames, so one long frame can overrun the
    // limit.
    while (!load.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        Engine::FrameLoop::Main().RunFrames(1);
        if (!load.IsCompleted()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Asks the load and not the clock, so a load that completes in the last frame still counts.
    // After the throw `project` stays set, and Stop or the destructor disposes it.
    if (!load.IsCompleted()) {
        throw Engine::InvalidOperationException("The level run's scene did not load in " + std::to_string(LoadSeconds) +
                                                " s");
    }
    load.GetResult();
}

std::shared_ptr<Engine::DiContainer> LevelRun::Scene() const
{
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(LevelRunSceneInstaller::SceneName);
    return scene != nullptr ? Engine::SceneContext::ContainerOf(*scene) : nullptr;
}

} // namespace Lanternfall::App
