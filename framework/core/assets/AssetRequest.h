#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/TypeName.h"

#include <functional>
#include <string>

namespace Kelvane::Scripts::Assets {

// What a typed load asks of the asset cache: how to start the load in the asset system and which loads give
// the type asked for (a handle already in the cache is handed out only when it does).
struct AssetRequest {
    std::function<Engine::AnyAssetHandle(Engine::AssetSystem&, const std::string&)> start;
    bool (*accepts)(const Engine::AnyAssetHandle&) = nullptr;
    std::string typeName;

    template <class T> static AssetRequest Of()
    {
        AssetRequest request;
        request.start = [](Engine::AssetSystem& system, const std::string& key) -> Engine::AnyAssetHandle {
            return system.LoadAssetAsync<T>(key);
        };
        request.accepts = [](const Engine::AnyAssetHandle& handle) { return handle.template Is<T>(); };
        request.typeName = Engine::TypeName<T>();
        return request;
    }
};

} // namespace Kelvane::Scripts::Assets
