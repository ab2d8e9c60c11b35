#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "framework/blueprint/flow/BlueprintConfig.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/ILogService.h"
#include "framework/network/IHttpService.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

class IGenericBlueprintReader;
class BlueprintClass;

// The table load: brings the table archive onto the device (downloading it when the stored copy does not
// match the address and digest asked for), unpacks its ".csv" entries into memory, has every table of the
// IGenericBlueprintReader family read its text (from the archive or from the built-in resources
// "BlueprintData/<DataPath>"), and fires LoadBlueprintDataSuccessedSignal once when every read has ended.
//
// The load never stops half-way: a download that fails, an archive that is missing, damaged or holds one
// file name twice, and a table that cannot be read are each logged (a table with its row and column), the
// tables the archive should have served come from the built-in resources, and the success signal still
// fires once. Archive entry names are only keys in memory, never paths.
//
// Threads: the load starts on the main thread; the unzip runs on a worker; each table read starts on a
// worker, where an archive table is parsed; a built-in resource is loaded and parsed on the main thread;
// the signal fires on the main thread. The load's tasks end with the manager.
class BlueprintReaderManager {
public:
    using Inject = Engine::Inject<Engine::SignalBus, ILogService, Engine::DiContainer, LocalData::KelvaneLocalData,
                                  LocalData::HandleLocalDataServices, Network::IHttpService, BlueprintConfig>;

    BlueprintReaderManager(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
                           std::shared_ptr<Engine::DiContainer> diContainer,
                           std::shared_ptr<LocalData::KelvaneLocalData> localData,
                           std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices,
                           std::shared_ptr<Network::IHttpService> httpService,
                           std::shared_ptr<BlueprintFlow::BlueprintConfig> blueprintConfig);
    virtual ~BlueprintReaderManager() = default;

    // Starts the load and returns at once; the end is announced by LoadBlueprintDataSuccessedSignal.
    virtual void LoadBlueprint(std::string url, std::string hash);
    // True when the stored download address equals `url`, the archive's MD5 (upper-case hexadecimal)
    // equals `hash`, and the archive exists.
    virtual bool IsLoadLocalBlueprint(const std::string& url, const std::string& hash);

    using RawBlueprintMap = std::unordered_map<std::string, std::string>;

    // The unpacked archive of the last load: entry file name (".csv" included, folders left out) -> text.
    const RawBlueprintMap& RawBlueprints() const { return *listRawBlueprints; }

protected:
    // The whole load, as LoadBlueprint starts it; ends when the signal has fired.
    Engine::Task<void> RunLoad(std::string url, std::string hash, Engine::LifetimeToken owner);
    Engine::LifetimeToken Token() const { return lifetime.Token(); }

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<ILogService> logService;
    std::shared_ptr<Engine::DiContainer> diContainer;
    std::shared_ptr<LocalData::KelvaneLocalData> localData;
    std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices;
    std::shared_ptr<Network::IHttpService> httpService;
    // Replaced by each unzip; the table reads on workers share it read-only.
    std::shared_ptr<const RawBlueprintMap> listRawBlueprints;
    std::shared_ptr<BlueprintFlow::BlueprintConfig> blueprintConfig;

private:
    Engine::Task<void> Download(std::string url, Engine::LifetimeToken owner);
    Engine::Task<void> ReadAllBlueprint(Engine::LifetimeToken owner);
    // One table's read. Static: the part on a worker touches only its arguments, never the manager.
    static Engine::Task<void> OpenReadBlueprint(std::shared_ptr<IGenericBlueprintReader> table,
                                                const BlueprintClass* type, std::string className,
                                                std::shared_ptr<const RawBlueprintMap> archive,
                                                std::shared_ptr<ILogService> log, Engine::LifetimeToken owner);
    // The text of the built-in resource "BlueprintData/<dataPath>", or none (logged). Main thread.
    static std::optional<std::string> LoadFromResource(const std::string& dataPath, ILogService& log);
    // The ".csv" entries of the archive at `path` by file name. Runs on a worker.
    static RawBlueprintMap Unzip(const std::string& path);

    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
