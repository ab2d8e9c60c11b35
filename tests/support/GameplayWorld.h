#pragma once

// A headless game-scene world for gameplay tests and benchmarks: the game's component types and collision
// matrix, the shipped asset catalog behind the asset cache and the object pool, the game model's services
// (GameTesting::GameModel) with the scene's UpdateManager bound, walls as the cell template lays them, and a
// boy that reports what he touches as the boy's own contact handling reads it. No gtest in here, so the
// benchmarks use it too. Link game_gameplay_elements, game_model_theme, game_model_* (see GameModelSupport.h),
// engine_assets, engine_anim, engine_render and framework_core_assets.

#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/assets/AssetSystem.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/gameplay/elements/ElementComponentTypes.h"
#include "game/gameplay/elements/IElement.h"
#include "game/gameplay/elements/IProjectile.h"
#include "game/gameplay/update/UpdateComponentTypes.h"
#include "game/gameplay/update/UpdateManager.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"
#include "tests/support/CatalogSkeletons.h"
#include "tests/support/GameModelSupport.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GameTesting {

inline std::string ShippedAssetsFolder()
{
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    return env != nullptr ? env : LANTERNFALL_SOURCE_ASSETS;
}

// What the boy learned from one contact: the element type of the other side (none when it carries no
// IElement), whether it is a projectile, and whether it came as a trigger or a solid contact.
struct Contact {
    std::optional<GamePlay::Elements::Common::ElementType> element;
    bool projectile = false;
    bool trigger = true;
    std::string other;
};

// The boy's side of a contact, as the player's element reads it: the other object's IElement and IProjectile.
class ContactProbe : public Engine::Component, public Engine::ITriggerHandler2D, public Engine::ICollisionHandler2D {
public:
    std::vector<Contact> contacts;

    void OnTriggerEnter2D(Engine::Collider2D& other) override { Record(other, true); }
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override { Record(*collision.collider, false); }

private:
    void Record(Engine::Collider2D& other, bool trigger)
    {
        Contact contact;
        contact.trigger = trigger;
        contact.other = other.gameObject().Name();
        if (auto* element = other.GetComponent<GamePlay::Elements::Common::IElement>()) {
            contact.element = element->GetElement();
        }
        contact.projectile = other.GetComponent<GamePlay::Elements::Common::IProjectile>() != nullptr;
        contacts.push_back(contact);
    }
};

class GameplayWorld {
public:
    static constexpr float WallThickness = 0.1f;

    // `bindings` adds to the container before it starts (the world's assets and pool are ready by then).
    explicit GameplayWorld(const std::function<void(GameplayWorld&, Engine::DiContainer&)>& bindings = {})
    {
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().Reset();
        Engine::RegisterRenderComponents();
        Engine::RegisterPhysicsComponentTypes();
        Engine::RegisterAnimComponents();
        Utils::RegisterUtilsComponentTypes();
        GamePlay::Theme::RegisterThemeComponentTypes();
        GamePlay::RegisterUpdateComponentTypes();
        GamePlay::Elements::RegisterElementComponentTypes();
        assets = std::make_unique<Engine::AssetSystem>(ShippedAssetsFolder());
        Engine::Physics2D::ResetSettings();
        Engine::Physics2D::LoadCollisionMatrix(ShippedAssetsFolder() + "/" +
                                               assets->Catalog().Find("CollisionMatrix")->path);
        Engine::Physics2D::SetGravity({0, 0});
        ResolveSkeletonsFromCatalog(*assets);
        cache = std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
        pool = std::make_shared<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager>(cache);
        Engine::GameObject& managerObject = Engine::GameObject::Create("Update Manager");
        updateManager = &managerObject.AddComponent<GamePlay::UpdateManager>();
        // Scene components are handed out without ownership, as the scene installer's bindings do.
        model.container->Bind<GamePlay::UpdateManager>().FromInstance(
            std::shared_ptr<GamePlay::UpdateManager>(std::shared_ptr<void>(), updateManager));
        model.container->Bind<Kelvane::Scripts::Assets::IGameAssets>().FromInstance(cache);
        model.container->BindInstance(pool);
        // Not started with the container: a test that draws calls Initialize to load the atlases.
        model.container->Bind<GamePlay::Theme::AtlasManager>().AsSingle();
        if (bindings) {
            bindings(*this, *model.container);
        }
        model.Start();
    }
    ~GameplayWorld()
    {
        model.Dispose();
        Engine::SceneManager::Reset();
        Engine::FrameLoop::Main().RunFrames(1);
        pool.reset();
        cache.reset();
        Engine::Physics2D::ResetSettings();
        Engine::SkeletonDataResolver::Clear();
        assets.reset();
    }
    GameplayWorld(const GameplayWorld&) = delete;
    GameplayWorld& operator=(const GameplayWorld&) = delete;

    // The template under `key`, loaded through the asset cache and kept.
    // InvalidOperationException with the load's message when it fails.
    std::shared_ptr<const Engine::ObjectTemplate> Template(const std::string& key)
    {
        Engine::AssetHandle<Engine::ObjectTemplate> handle =
            cache->LoadAssetAsync<Engine::ObjectTemplate>(key, false, "");
        if (auto loaded = handle.WaitForCompletion()) {
            return loaded;
        }
        throw Engine::InvalidOperationException("template \"" + key + "\": " + handle.ExceptionMessage());
    }

    // A copy of the template under `key` from the object pool at `at`, injected, as the level builder makes
    // an element: spawn, place, inject.
    Engine::GameObject& Spawn(const std::string& key, Engine::Vector3 at)
    {
        Engine::GameObject& copy = *pool->Spawn(Template(key), at);
        Engine::SceneContext::InjectGameObject(*model.container, copy);
        return copy;
    }

    // A static wall on the Wall layer, tagged "Wall".
    Engine::GameObject& Wall(Engine::Vector2 centre, Engine::Vector2 size)
    {
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.SetTag("Wall");
        wall.SetLayer(Engine::LayerMask::NameToLayer("Wall"));
        wall.transform().SetPosition(centre);
        wall.AddComponent<Engine::BoxCollider2D>().SetSize(size);
        return wall;
    }
    // The four edges of the cell centred on `centre` that `flags` shows (top, down, left, right), drawn with the
    // first theme's wall sprite.
    void Cell(Engine::Vector2 centre, const bool (&flags)[4])
    {
        const Engine::Vector2 offsets[4] = {{0, 0.5f}, {0, -0.5f}, {-0.5f, 0}, {0.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            if (!flags[i]) {
                continue;
            }
            const bool horizontal = i < 2;
            Engine::GameObject& edge = Wall(centre + offsets[i], horizontal ? Engine::Vector2{1.1f, WallThickness}
                                                                            : Engine::Vector2{WallThickness, 1.1f});
            Engine::GameObject& look = Engine::GameObject::Create("Look", &edge.transform());
            look.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, horizontal ? 0.0f : 90.0f));
            auto& sprite = look.AddComponent<Engine::SpriteRenderer>();
            sprite.SetSprite(Engine::SpriteResolver::Resolve("tilemap_1/cell"));
            sprite.SetSortingOrder(0);
        }
    }

    // The boy as the element rules expect him: tagged "Player" on the Player layer, a weightless dynamic body
    // that does not turn, a circle of radius 0.25, and a probe for his contacts.
    ContactProbe& Boy(Engine::Vector2 at)
    {
        Engine::GameObject& boy = Engine::GameObject::Create("Boy");
        boy.SetTag("Player");
        boy.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        boy.transform().SetPosition(at);
        auto& body = boy.AddComponent<Engine::Rigidbody2D>();
        body.SetGravityScale(0);
        body.SetConstraints(Engine::RigidbodyConstraints2D::FreezeRotation);
        boy.AddComponent<Engine::CircleCollider2D>().SetRadius(0.25f);
        return boy.AddComponent<ContactProbe>();
    }

    // One rendered frame of `seconds` (one physics step for the default 0.02 s).
    static void Frame(double seconds = Engine::Time::FixedDeltaTime) { Engine::FrameLoop::Main().Step(seconds); }
    static void Frames(int count, double seconds = Engine::Time::FixedDeltaTime)
    {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }

    std::unique_ptr<Engine::AssetSystem> assets;
    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool;
    GameModel model;
    GamePlay::UpdateManager* updateManager = nullptr;
};

} // namespace GameTesting
