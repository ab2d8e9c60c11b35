#pragma once

#include "engine/scene/Component.h"
#include "framework/core/assets/AssetReference.h"

#include <memory>

namespace Kelvane::Scripts::Assets {

class IGameAssets;

// Sits on every copy the asset cache instantiates: when the copy is destroyed, it releases the reference it
// came from through the cache.
class AddressableLink : public Engine::Component {
public:
    AddressableLink() = default;

    void Link(AssetReference reference) { asset = std::move(reference); }
    void SetGameAssets(std::weak_ptr<IGameAssets> cache) { gameAssets = std::move(cache); }
    const AssetReference& Asset() const { return asset; }

    void OnDestroy() override;

private:
    AssetReference asset;
    std::weak_ptr<IGameAssets> gameAssets;
};

} // namespace Kelvane::Scripts::Assets
