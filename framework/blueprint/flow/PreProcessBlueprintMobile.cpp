#include "framework/blueprint/flow/PreProcessBlueprintMobile.h"

#include "engine/async/ThreadPool.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/ZipArchive.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Kelvane::Scripts::BlueprintFlow {

namespace {

// What the copy did, for the main thread to report.
struct CopyOutcome {
    bool copied = false;
    std::string problem;
};

CopyOutcome Copy(const std::string& source, const std::string& target)
{
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return {false, "is missing"};
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();
    if (bytes.empty()) {
        return {false, "is empty"};
    }
    if (!Engine::ZipArchive::IsArchive(bytes)) {
        return {false, "is not a readable zip archive"};
    }
    std::error_code folderError;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), folderError);
    // Whole or not at all: a process killed meanwhile leaves the device copy as it was.
    if (!Engine::AtomicFile::Write(target, bytes).empty()) {
        return {false, "cannot be written to " + target};
    }
    return {true, {}};
}

} // namespace

PreProcessBlueprintMobile::PreProcessBlueprintMobile(std::shared_ptr<ILogService> logService)
    : logService(std::move(logService))
{
}

Engine::Task<void> PreProcessBlueprintMobile::LoadStreamAsset()
{
    // A run without a usable data folder (its one warning has said so) has no device copy to make: the tables come
    // from the built-in resources.
    if (!Engine::Paths::DataFolderUsable()) {
        co_return;
    }
    // The folders are read on the main thread; the files are touched on a worker.
    const std::string source = Engine::Paths::StreamingAssetsPath() + "/" + FileName;
    const std::string target = Engine::Paths::PersistentDataPath() + "/" + FileName;
    auto log = logService;
    CopyOutcome outcome;
    // Made in a statement of its own: a lambda temporary inside a co_await expression is destroyed twice by
    // GCC 12.
    auto copy = Engine::ThreadPool::Run([source, target] { return Copy(source, target); });
    try {
        outcome = co_await std::move(copy);
    } catch (const std::exception& e) {
        outcome = {false, std::string("cannot be copied: ") + e.what()};
    }
    if (!outcome.copied) {
        log->Warning("[BlueprintReader] The packaged table archive " + source + " " + outcome.problem +
                     "; the copy on the device is kept as it was");
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow
