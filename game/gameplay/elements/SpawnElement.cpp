/*
 * Builds one level element in three steps: check the catalog, spawn a copy from the pool at its
 * position, inject it. A failed check or load is logged and yields an empty handle, while a
 * cancellation exception is passed on.
 */
#include "game/gameplay/elements/SpawnElement.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneContext.h"

#include <fmt/format.h>

namespace GamePlay::Elements {

namespace {

// The id's catalog entry when it is a template; the asset system would otherwise fail the load with its own
// line that names neither the level nor the element.
bool CatalogHasTemplate(const std::string& key)
{
    // Without a current asset system the answer is false, so the element is reported as missing
    // from the catalog.
    const Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    const Engine::CatalogEntry* entry = assets != nullptr ? assets->Catalog().Find(key) : nullptr;
    return entry != nullptr && entry->type == Engine::AssetType::Template;
}

} // namespace

Engine::Task<Engine::Handle<Engine::GameObject>>
SpawnElement(std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
             std::shared_ptr<Engine::DiContainer> container, std::string levelName, std::string elementID,
             Engine::Vector3 position, Engine::LifetimeToken level)
{
    if (!CatalogHasTemplate(elementID)) {
        Engine::Log::Error(fmt::format("{}: the element \"{}\" at ({}, {}) is left out: the asset catalog has "
                                       "no template under that id (add one to assets/catalog.json, or fix the "
                                       "level's ElementData)",
                                       levelName, elementID, position.x, position.y));
        co_return Engine::Handle<Engine::GameObject>();
    }
    Engine::Handle<Engine::GameObject> copy;
    try {
        copy = co_await pool->Spawn(elementID, position);
    } catch (const Engine::OperationCanceledException&) {
        // Caught ahead of the general handler so that a cancelled load is passed on, not logged as
        // a content error that lets the build carry on.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(fmt::format("{}: the element \"{}\" at ({}, {}) is left out: its template did "
                                       "not load: {}",
                                       levelName, elementID, position.x, position.y, e.what()));
        co_return Engine::Handle<Engine::GameObject>();
    }
    // Injection has to follow the placing: a new gun, for one, begins to fire once its Init has
    // run. An empty handle skips the injection and is returned as it is.
    if (Engine::GameObject* object = copy.Get()) {
        Engine::SceneContext::InjectGameObject(*container, *object);
    }
    co_return copy;
}

} // namespace GamePlay::Elements
