#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/AssetReference.h"

#include <memory>
#include <vector>

namespace Kelvane::Scripts::Utilities::ObjectPool {

// When a StartupPool makes its pools: as soon as it is created, before its first frame, or only when asked.
enum class StartupPoolMode { WhenCreated = 0, BeforeFirstFrame = 1, CallManually = 2 };

// One pool to make: its template (or the template's asset key) and its initial number of idle copies.
struct StartupPoolModel {
    int size = 0;
    std::shared_ptr<const Engine::ObjectTemplate> prefab;
    // Used when no template is set: the pool is made once the key's template has loaded.
    Assets::AssetReference prefabKey;
};

// A scene component that makes a list of pools once.
class StartupPool : public Engine::Component {
public:
    StartupPoolMode startupPoolMode = StartupPoolMode::WhenCreated;
    std::vector<StartupPoolModel> startupPools;

    void Awake() override;
    void Start() override;

    // Makes every listed pool, in list order, the first time only.
    void CreateStartupPools();
    bool StartupPoolsCreated() const { return startupPoolsCreated; }

private:
    bool startupPoolsCreated = false;
};

} // namespace Kelvane::Scripts::Utilities::ObjectPool
