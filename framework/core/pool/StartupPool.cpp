/*
 * Makes the listed pools at the moment the mode picks: Awake, Start or a direct call. All three
 * routes meet in CreateStartupPools, where one flag lets only the first call through.
 */
#include "framework/core/pool/StartupPool.h"

#include "framework/core/pool/ObjectPoolExtensions.h"

namespace Kelvane::Scripts::Utilities::ObjectPool {

void StartupPool::Awake()
{
    if (startupPoolMode == StartupPoolMode::WhenCreated) {
        CreateStartupPools();
    }
}

void StartupPool::Start()
{
    if (startupPoolMode == StartupPoolMode::BeforeFirstFrame) {
        CreateStartupPools();
    }
}

void StartupPool::CreateStartupPools()
{
    if (startupPoolsCreated) {
        return;
    }
    // Set before the loop, so a call arriving while the pools are being made returns at once.
    startupPoolsCreated = true;
    for (const StartupPoolModel& entry : startupPools) {
        // A direct template wins over a key; an entry with neither is skipped.
        if (entry.prefab) {
            ObjectPoolExtensions::CreatePool(entry.prefab, entry.size);
        } else if (entry.prefabKey.RuntimeKeyIsValid()) {
            if (ObjectPoolManager* manager = ObjectPoolManager::Instance()) {
                // Not awaited, so StartupPoolsCreated() can be true before this pool exists.
                manager->CreatePool(entry.prefabKey.RuntimeKey, entry.size).Forget();
            }
        }
    }
}

} // namespace Kelvane::Scripts::Utilities::ObjectPool
