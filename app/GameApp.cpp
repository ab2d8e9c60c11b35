#include "app/GameApp.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/ThreadPool.h"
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
#include "game/model/managers/SceneName.h"
#include "game/startup/CasualProjectInstaller.h"
#include "game/startup/GameComponentTypes.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>

namespace Lanternfall::App {

namespace {

// A text entry of the catalog, loaded at once; `what` names it in the error.
std::shared_ptr<const Engine::TextAsset> RequireText(Engine::AssetSystem& assets, const std::string& key,
                                                     const std::string& what)
{
    auto handle = assets.LoadAssetAsync<Engine::TextAsset>(key);
    auto text = handle.WaitForCompletion();
    if (!text) {
        throw Engine::InvalidOperationException("The " + what + " did not load: " + handle.ExceptionMessage());
    }
    return text;
}

} // namespace

GameApp::GameApp(Engine::AssetSystem& assetSystem, Engine::PreferenceStore& store)
    : assets(assetSystem), preferences(store)
{
    RegisterComponentTypes();
    LoadPhysicsSettings(assets);
    // Timelines and skeletons that templates name are the catalog's text entries labelled "timeline" (by their
    // key, "ViewIntro") and "skeleton" (by the id after "anim/", "boy"). They are read here, on the main thread,
    // because templates resolve them while they load, which may be on a loading thread; a name the catalog lacks
    // resolves to nothing.
    for (const std::string& key : assets.Catalog().KeysWithLabel("timeline")) {
        timelines[key] = Engine::TimelineAsset::Parse(RequireText(assets, key, "timeline '" + key + "'")->text,
                                                      assets.Catalog().Find(key)->path);
    }
    // A skeleton's frames come from its atlas, which is decoded on the loading threads meanwhile; the skeletons
    // are read once the first scene is in (Start), long before the game scene's templates ask for them.
    for (const std::string& key : assets.Catalog().KeysWithLabel("skeleton")) {
        const std::string id = key.rfind(SkeletonPrefix, 0) == 0 ? key.substr(SkeletonPrefix.size()) : key;
        PendingSkeleton pending{id, RequireText(assets, key, "skeleton '" + id + "'")->text,
                                assets.Catalog().Find(key)->path};
        const nlohmann::json file = nlohmann::json::parse(pending.text, nullptr, false);
        if (file.is_object() && file.contains("atlas") && file["atlas"].is_string() &&
            assets.Catalog().Contains(file["atlas"].get<std::string>())) {
            atlasesAhead.push_back(assets.LoadAssetAsync<Engine::SpriteAtlas>(file["atlas"].get<std::string>()));
        }
        pendingSkeletons.push_back(std::move(pending));
    }
    Engine::TimelineResolver::Set([this](const std::string& key) -> std::shared_ptr<Engine::TimelineAsset> {
        auto found = timelines.find(key);
        return found != timelines.end() ? found->second : nullptr;
    });
    Engine::SkeletonDataResolver::Set([this](const std::string& id) -> std::shared_ptr<Engine::SkeletonData> {
        auto found = skeletons.find(id);
        return found != skeletons.end() ? found->second : nullptr;
    });
}

GameApp::~GameApp()
{
    Stop();
    Engine::TimelineResolver::Clear();
    Engine::SkeletonDataResolver::Clear();
}

void GameApp::Stop()
{
    if (project) {
        project->Dispose();
        project.reset();
    }
    Engine::SceneContext::SetProjectContainer(nullptr);
}

void GameApp::RegisterComponentTypes()
{
    Engine::RegisterRenderComponents();
    Engine::RegisterAudioComponentTypes();
    Engine::RegisterPhysicsComponentTypes();
    Engine::RegisterUIComponents();
    Engine::RegisterTimelineComponents();
    Engine::RegisterAnimComponents();
    Installers::RegisterGameComponentTypes();
    Installers::RegisterSceneInstallers();
}

void GameApp::LoadPhysicsSettings(Engine::AssetSystem& assets)
{
    auto matrix = RequireText(assets, "CollisionMatrix", "collision matrix");
    Engine::Physics2D::LoadCollisionMatrixFromJson(matrix->text, assets.Catalog().Find("CollisionMatrix")->path);
    Engine::Physics2D::SetGravity({0, 0});
}

void GameApp::Start()
{
    // The loading scene's file and pictures are read ahead, unbuilt, while the project container starts (its start
    // step decodes the theme atlases on the loading threads too), so that the first frame does not wait for them
    // after it. The scene's file is read here, so that its pictures are decoding before the container's start
    // holds the main thread. The read is finished before the scene's own load starts, so that load takes the same
    // frames on any machine; it shares the pictures through the asset cache, and this copy is dropped once it is
    // built.
    auto ahead = assets.LoadSceneAsync(Managers::SceneName::LoadingScene, Engine::LoadSceneMode::Single, false);
    ahead.StartDependencies();
    project = Engine::DiContainer::Create();
    project->Bind<Engine::PreferenceStore>().FromInstance(
        std::shared_ptr<Engine::PreferenceStore>(std::shared_ptr<void>(), &preferences));
    project->Install<Installers::CasualProjectInstaller>();
    project->Start();
    Engine::SceneContext::SetProjectContainer(project);
    ahead.WaitForCompletion();
    // The first scene is the application's own, as a phone opens it: loaded straight from the catalog, not through
    // the scene director (whose switches release the scene they leave, here the one being entered).
    auto load = assets.LoadSceneAsync(Managers::SceneName::LoadingScene, Engine::LoadSceneMode::Single, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LoadSeconds);
    // Each frame waits for the loading threads first, so the load takes the same frames on any machine (a
    // network schedule or a script counts them).
    while (!load.IsDone() && std::chrono::steady_clock::now() < deadline) {
        Engine::ThreadPool::Main().WaitIdle();
        Engine::FrameLoop::Main().RunFrames(1);
    }
    if (!load.IsDone()) {
        throw Engine::InvalidOperationException("The loading scene did not load in " + std::to_string(LoadSeconds) +
                                                " s");
    }
    if (load.Status() != Engine::AssetLoadStatus::Succeeded) {
        throw Engine::InvalidOperationException("The loading scene did not load: " + load.ExceptionMessage());
    }
    ReadSkeletons();
}

void GameApp::ReadSkeletons()
{
    for (const PendingSkeleton& pending : pendingSkeletons) {
        skeletons[pending.id] = Engine::SkeletonData::Parse(pending.text, pending.path);
    }
    pendingSkeletons.clear();
    atlasesAhead.clear();
}

std::shared_ptr<Engine::DiContainer> GameApp::Scene(const std::string& sceneName)
{
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(sceneName);
    return scene != nullptr ? Engine::SceneContext::ContainerOf(*scene) : nullptr;
}

} // namespace Lanternfall::App
