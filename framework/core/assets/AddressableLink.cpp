/*
 * Releases the linked asset on destruction, unless the cache is already gone or no key was set.
 */
#include "framework/core/assets/AddressableLink.h"

#include "framework/core/assets/IGameAssets.h"

namespace Kelvane::Scripts::Assets {

void AddressableLink::OnDestroy()
{
    if (auto cache = gameAssets.lock(); cache && asset.RuntimeKeyIsValid()) {
        cache->ReleaseAsset(asset);
    }
}

} // namespace Kelvane::Scripts::Assets
