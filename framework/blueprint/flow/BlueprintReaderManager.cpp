/*
 * Loads CSV tables from a zip archive on the device, with built-in resources as the fallback for a
 * table the archive lacks. LoadBlueprint starts RunLoad, which downloads the archive if the local
 * copy does not match, unpacks it on a worker into a map, and then has ReadAllBlueprint run one
 * OpenReadBlueprint per table. The map is published before the reads are created, because each
 * read takes its own shared reference to it. A failed download or unzip is logged and the load
 * carries on to the completion signal, while a cancelled download ends it early.
 */
#include "framework/blueprint/flow/BlueprintReaderManager.h"

#include "engine/async/Awaitables.h"
#include "engine/async/ThreadPool.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpUrl.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ZipArchive.h"
#include "framework/blueprint/flow/LoadBlueprintDataProgressSignal.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/IGenericBlueprintReader.h"
#include "framework/core/utils/MD5Utils.h"
#include "framework/core/utils/TypeFamily.h"

#include <filesystem>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

namespace {

// Matches without regard to ASCII case, so "Items.CSV" passes. The entry keeps its own spelling as
// map key, and the later lookup by table path is exact.
bool EndsWithCsv(std::string_view name)
{
    constexpr std::string_view extension = ".csv";
    // Keeps the subtraction below from wrapping around: a three-character name would give 3 - 4 in
    // an unsigned type.
    if (name.size() < extension.size()) {
        return false;
    }
    for (size_t i = 0; i < extension.size(); ++i) {
        char c = name[name.size() - extension.size() + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != extension[i]) {
            return false;
        }
    }
    return true;
}

// The entry's name without its folders.
std::string FileNameOf(std::string_view entryName)
{
    // Either separator counts, so "a/b\Items.csv" gives "Items.csv"; a name without one is
    // returned whole.
    const size_t slash = entryName.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? entryName : entryName.substr(slash + 1));
}

std::string WithoutByteOrderMark(std::string text)
{
    // The UTF-8 mark is three bytes long and would otherwise stand in front of the first cell's
    // text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

bool FileExists(const std::string& path)
{
    // With an error code the check answers false for an unreadable path instead of throwing; a
    // folder is false too.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

// The map starts out empty rather than null, so RawBlueprints() can be dereferenced before the
// first load.
BlueprintReaderManager::BlueprintReaderManager(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
    std::shared_ptr<Engine::DiContainer> diContainer, std::shared_ptr<LocalData::KelvaneLocalData> localData,
    std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices,
    std::shared_ptr<Network::IHttpService> httpService, std::shared_ptr<BlueprintFlow::BlueprintConfig> blueprintConfig)
    : signalBus(std::move(signalBus)), logService(std::move(logService)), diContainer(std::move(diContainer)),
      localData(std::move(localData)), handleLocalDataServices(std::move(handleLocalDataServices)),
      httpService(std::move(httpService)), listRawBlueprints(std::make_shared<const RawBlueprintMap>()),
      blueprintConfig(std::move(blueprintConfig))
{
}

void BlueprintReaderManager::LoadBlueprint(std::string url, std::string hash)
{
    // Nobody awaits the task, so the strings are moved into it and do not depend on the caller's
    // copies.
    RunLoad(std::move(url), std::move(hash), Token()).Forget();
}

bool BlueprintReaderManager::IsLoadLocalBlueprint(const std::string& url, const std::string& hash)
{
    const std::string path = blueprintConfig->BlueprintZipFilepath();
    // The address is compared first, so the file is hashed only when the address already matches.
    // The digest comparison is case-sensitive.
    return localData->BlueprintModel.BlueprintDownloadUrl == url &&
           Utilities::Extension::MD5Utils::GetMD5HashFromFile(path) == hash && FileExists(path);
}

Engine::Task<void> BlueprintReaderManager::RunLoad(std::string url, std::string hash, Engine::LifetimeToken owner)
{
    // A download that fails returns normally, so the steps below then work with whatever archive
    // is already on the device.
    if (!IsLoadLocalBlueprint(url, hash)) {
        co_await Download(url, owner);
    }
    const std::string zipPath = blueprintConfig->BlueprintZipFilepath();
    // Stays empty when there is no archive or it cannot be unpacked; each lookup then misses and
    // the table goes to the built-in resources.
    RawBlueprintMap archive;
    if (FileExists(zipPath)) {
        // The task is made in a statement of its own: a lambda temporary inside a co_await expression is
        // destroyed twice by GCC 12.
        auto unzip = Engine::ThreadPool::Run([zipPath] { return Unzip(zipPath); });
        try {
            archive = co_await std::move(unzip);
        } catch (const std::exception& e) {
            logService->Error("[BlueprintReader] The table archive " + zipPath + " cannot be unpacked (" + e.what() +
                              "); its tables are read from the built-in resources");
            archive.clear();
        }
    }
    // A new map replaces the old one instead of changing it, so reads still holding the earlier
    // map are undisturbed. A reference obtained from RawBlueprints() must not be kept across this
    // point.
    listRawBlueprints = std::make_shared<const RawBlueprintMap>(std::move(archive));
    co_await ReadAllBlueprint(owner);
    logService->Log("[BlueprintReader] All blueprint are loaded");
    signalBus->Fire(Signals::LoadBlueprintDataSuccessedSignal{});
}

Engine::Task<void> BlueprintReaderManager::Download(std::string url, Engine::LifetimeToken owner)
{
    // One signal object, fired again at every report; the callback may outlive this frame (the transfer
    // holds it), so it owns what it uses and stops with the manager.
    struct Progress {
        Signals::LoadBlueprintDataProgressSignal signal;
        std::shared_ptr<Engine::SignalBus> bus;
        Engine::LifetimeToken owner;
    };
    auto progress = std::make_shared<Progress>(Progress{{}, signalBus, owner});
    const std::string fileName = std::filesystem::path(blueprintConfig->BlueprintZipFilepath()).filename().string();
    Network::OnDownloadProgressDelegate report = [progress](int64_t downloaded, int64_t total) {
        // An unknown total cannot give a percentage and zero would divide by zero, so such reports
        // are dropped.
        if (total <= 0 || progress->owner.IsEnded()) {
            return;
        }
        // Dividing as double keeps the fraction: 512 of 2048 bytes gives 25, where integer
        // division would give 0 until the end.
        progress->signal.percent =
            static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(total) * 100.0);
        progress->bus->Fire(progress->signal);
    };
    auto download = httpService->Download(url, fileName, std::move(report));
    try {
        co_await std::move(download);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is passed on to RunLoad, which does not catch it, so no table is read and
        // no completion signal fires.
        throw;
    } catch (const std::exception& e) {
        logService->Error("[BlueprintReader] The table archive could not be downloaded from " +
                          Engine::HttpUrl::ForLog(url) + " (" + e.what() + "); the copy on the device is read");
        co_return;
    }
    // Stored only after a successful transfer. After a failure the previous address stays, so a
    // failed download is not recorded as the current archive.
    localData->BlueprintModel.BlueprintDownloadUrl = url;
    handleLocalDataServices->Save(localData, true);
}

BlueprintReaderManager::RawBlueprintMap BlueprintReaderManager::Unzip(const std::string& path)
{
    RawBlueprintMap map;
    for (Engine::ZipEntry& entry : Engine::ZipArchive::ReadFile(path, EndsWithCsv)) {
        std::string name = FileNameOf(entry.name);
        auto [it, added] = map.try_emplace(name, WithoutByteOrderMark(std::move(entry.data)));
        // Folders are dropped from the key, so "a/Items.csv" and "b/Items.csv" collide. The
        // exception rejects the whole archive, and RunLoad then continues with an empty map.
        if (!added) {
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " + name);
        }
    }
    return map;
}

Engine::Task<void> BlueprintReaderManager::ReadAllBlueprint(Engine::LifetimeToken owner)
{
    const std::string zipPath = blueprintConfig->BlueprintZipFilepath();
    // This check only chooses the log message; the reads below run either way.
    if (!FileExists(zipPath)) {
        if (!Engine::Paths::DataFolderUsable()) {
            // A run without a data folder (reported once already) has no device copy to read.
            logService->Log("[BlueprintReader] No data folder this run: every table is read from the built-in "
                            "resources");
        } else {
            logService->Error("[BlueprintReader] " + zipPath +
                              " is not exists!!! Every table is read from the built-in resources");
        }
    }
    std::vector<Engine::Task<void>> reads;
    using Family = Utilities::Extension::TypeFamily<IGenericBlueprintReader>;
    for (const Family::Member* member : Family::Members()) {
        std::shared_ptr<IGenericBlueprintReader> table = member->Resolve(*diContainer);
        // A table the container cannot supply is skipped without holding up the others.
        if (!table) {
            logService->Log("Can not resolve blueprint " + member->Class().Name());
            continue;
        }
        const BlueprintClass* type = BlueprintClass::Find(member->Type());
        // The name is only for log messages. A null type is still passed on, and the read reports
        // it as lacking its attribute.
        std::string className = type ? type->FullName() : member->Class().FullName();
        reads.push_back(
            OpenReadBlueprint(std::move(table), type, std::move(className), listRawBlueprints, logService, owner));
    }
    // Each read logs its own failure, so this ends when the last read has.
    co_await Engine::WhenAll(std::move(reads));
}

Engine::Task<void> BlueprintReaderManager::OpenReadBlueprint(std::shared_ptr<IGenericBlueprintReader> table,
                                                             const BlueprintClass* type, std::string className,
                                                             std::shared_ptr<const RawBlueprintMap> archive,
                                                             std::shared_ptr<ILogService> log,
                                                             Engine::LifetimeToken owner)
{
    // Each way out of this method below switches back to the main thread first, so the caller's
    // continuation does not depend on which branch was taken.
    co_await Engine::SwitchToThreadPool();
    const BlueprintReaderAttribute* attribute = type ? type->ReaderAttribute() : nullptr;
    if (attribute == nullptr) {
        log->Warning("[BlueprintReader] Class " + className + " does not have BlueprintReaderAttribute yet");
        co_await Engine::SwitchToMainThread();
        co_return;
    }
    // Server tables are left unread on purpose, without a log entry.
    if (attribute->BlueprintScope() == BlueprintScope::Server) {
        co_await Engine::SwitchToMainThread();
        co_return;
    }
    const std::string dataPath(attribute->DataPath());
    std::optional<std::string> text;
    bool onMainThread = false;
    if (!attribute->IsLoadFromResource()) {
        auto entry = archive->find(dataPath + BlueprintConfig::BlueprintFileType);
        if (entry != archive->end()) {
            // An empty entry still counts as found: it does not fall back to the resources and
            // ends in the warning below.
            text = entry->second;
        } else {
            log->Warning("[BlueprintReader] Blueprint " + dataPath +
                         " is not exists at the local folder, try to load from resource folder");
        }
    }
    // Reached by tables marked for the resources and by those missing from the archive.
    if (!text) {
        co_await Engine::SwitchToMainThread();
        onMainThread = true;
        text = LoadFromResource(dataPath, *log);
    }
    std::exception_ptr failure;
    if (!text || text->empty()) {
        log->Warning("[BlueprintReader] Unable to load " + dataPath + " from " +
                     (attribute->IsLoadFromResource() ? "resource folder" : "local folder") + "!!!");
    } else {
        try {
            table->DeserializeFromCsv(*text);
        } catch (...) {
            // The exception is held because co_await is not allowed inside a handler, and the
            // error is to be logged after the switch to the main thread.
            failure = std::current_exception();
        }
    }
    // Skipped when the resource branch has already switched.
    if (!onMainThread) {
        co_await Engine::SwitchToMainThread();
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            log->Error("[BlueprintReader] Blueprint " + dataPath + " (" + className +
                       ") failed to read; it keeps the rows read before the failure: " + e.what());
        }
    }
}

std::optional<std::string> BlueprintReaderManager::LoadFromResource(const std::string& dataPath, ILogService& log)
{
    const std::string name = std::string(BlueprintConfig::ResourceBlueprintPath) + dataPath;
    try {
        std::optional<std::string> text = Engine::Paths::ReadResourceText(name);
        if (!text) {
            // Thrown into the handler below, so a missing resource is logged the same way as a
            // read error. An empty resource is not an error here and returns an empty string.
            throw Engine::KeyNotFoundException("there is no built-in resource \"" + name + "\"");
        }
        std::string content = WithoutByteOrderMark(std::move(*text));
        return content;
    } catch (const std::exception& e) {
        log.Error("Load " + dataPath + " blueprint error!!!");
        log.Exception(e);
        return std::nullopt;
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
