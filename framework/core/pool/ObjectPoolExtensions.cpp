/*
 * Finds the current manager for the forwarding calls, or throws, so that they can use the result
 * without a null check.
 */
#include "framework/core/pool/ObjectPoolExtensions.h"

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::Utilities::ObjectPool {

ObjectPoolManager& ObjectPoolExtensions::Manager()
{
    ObjectPoolManager* manager = ObjectPoolManager::Instance();
    if (manager == nullptr) {
        throw Engine::NullReferenceException("There is no ObjectPoolManager: ObjectPoolManager.Instance is not set");
    }
    return *manager;
}

} // namespace Kelvane::Scripts::Utilities::ObjectPool
