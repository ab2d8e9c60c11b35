#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "framework/core/pool/ObjectPoolManager.h"

#include <memory>
#include <string>

namespace GamePlay::Elements {

// One element of a level as the level builder makes it: the template filed under the element id in the asset
// catalog, from the object pool, at `position`, then injected with the scene's `container` (every injected Init
// of its components runs after the copy is in place). The template loads through the pool (kept loaded); a
// template that is loaded already gives its copy at once.
//
// Content errors do not stop the build: an id that the catalog lists no template under, or whose template fails
// to load, is logged as one error naming the level (`levelName`, e.g. "classic level 3") and the element, and the
// task gives an empty handle, so the caller leaves that element out and goes on with the rest of the level. The task
// ends without resuming when `level` ends (a rebuild or the scene's end while the template loads).
Engine::Task<Engine::Handle<Engine::GameObject>>
SpawnElement(std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
             std::shared_ptr<Engine::DiContainer> container, std::string levelName, std::string elementID,
             Engine::Vector3 position, Engine::LifetimeToken level);

} // namespace GamePlay::Elements
