#pragma once

#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/blueprint/flow/PreProcessBlueprintMobile.h"

#include <memory>
#include <string>

namespace Managers {

// The game's table loader: it never downloads; every load first copies the archive that ships with the
// game to the device, then reads the tables from that copy (and the built-in resources).
class CasualDebugBlueprintReaderManager
    : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderManager {
public:
    using Inject =
        Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, Engine::DiContainer,
                       Kelvane::Scripts::LocalData::KelvaneLocalData,
                       Kelvane::Scripts::LocalData::HandleLocalDataServices, Kelvane::Scripts::Network::IHttpService,
                       Kelvane::Scripts::BlueprintFlow::BlueprintConfig,
                       Kelvane::Scripts::BlueprintFlow::PreProcessBlueprintMobile>;

    CasualDebugBlueprintReaderManager(
        std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
        std::shared_ptr<Engine::DiContainer> diContainer,
        std::shared_ptr<Kelvane::Scripts::LocalData::KelvaneLocalData> localData,
        std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> handleLocalDataServices,
        std::shared_ptr<Kelvane::Scripts::Network::IHttpService> httpService,
        std::shared_ptr<Kelvane::Scripts::BlueprintFlow::BlueprintConfig> blueprintConfig,
        std::shared_ptr<Kelvane::Scripts::BlueprintFlow::PreProcessBlueprintMobile> preProcessBlueprintMobile);

    // Always true: the copy on the device is the one to read.
    bool IsLoadLocalBlueprint(const std::string& url, const std::string& hash) override;
    // Returns at once; copies the packaged archive to the device, then runs the framework's load.
    void LoadBlueprint(std::string url, std::string hash) override;

private:
    Engine::Task<void> CopyThenLoad(std::string url, std::string hash, Engine::LifetimeToken owner);

    std::shared_ptr<Kelvane::Scripts::BlueprintFlow::PreProcessBlueprintMobile> preProcessBlueprintMobile;
};

} // namespace Managers
