/*
 * Puts a copy step in front of the framework's table load. LoadBlueprint starts CopyThenLoad as a
 * detached task, which waits for the packaged archive to be copied and only then passes the url
 * and hash to the base class's RunLoad. IsLoadLocalBlueprint ignores both its arguments, so its
 * answer does not depend on the url or hash asked about.
 */
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"

namespace Managers {

CasualDebugBlueprintReaderManager::CasualDebugBlueprintReaderManager(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
    std::shared_ptr<Engine::DiContainer> diContainer,
    std::shared_ptr<Kelvane::Scripts::LocalData::KelvaneLocalData> localData,
    std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> handleLocalDataServices,
    std::shared_ptr<Kelvane::Scripts::Network::IHttpService> httpService,
    std::shared_ptr<Kelvane::Scripts::BlueprintFlow::BlueprintConfig> blueprintConfig,
    std::shared_ptr<Kelvane::Scripts::BlueprintFlow::PreProcessBlueprintMobile> preProcessBlueprintMobile)
    : BlueprintReaderManager(std::move(signalBus), std::move(logService), std::move(diContainer), std::move(localData),
                             std::move(handleLocalDataServices), std::move(httpService), std::move(blueprintConfig)),
      preProcessBlueprintMobile(std::move(preProcessBlueprintMobile))
{
}

bool CasualDebugBlueprintReaderManager::IsLoadLocalBlueprint(const std::string&, const std::string&)
{
    return true;
}

void CasualDebugBlueprintReaderManager::LoadBlueprint(std::string url, std::string hash)
{
    CopyThenLoad(std::move(url), std::move(hash), Token()).Forget();
}

// The strings are taken by value because the coroutine may resume after LoadBlueprint has
// returned, when references to its arguments would dangle.
Engine::Task<void> CasualDebugBlueprintReaderManager::CopyThenLoad(std::string url, std::string hash,
                                                                   Engine::LifetimeToken owner)
{
    co_await preProcessBlueprintMobile->LoadStreamAsset();
    co_await RunLoad(std::move(url), std::move(hash), owner);
}

} // namespace Managers
