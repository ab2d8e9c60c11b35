/*
 * Works out where the game reads and writes its files and creates the data folder on first use.
 * One PathState, kept for the whole run and without a lock, holds the two overrides and the
 * verdict on the data folders tried so far. Data paths go through DataFolder, which tests a folder
 * once and then answers from that verdict; asset paths go through AssetsFolder, which searches
 * again on each call unless an override is set. An override changes only later answers, so it
 * belongs before the first path is handed out.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct PathState {
    // Both overrides are absolute paths, or empty when the default applies.
    std::string dataOverride;
    std::string assetsOverride;
    // Folders already made or found this run, and folders already reported as unusable.
    std::set<std::string> ensured;
    std::set<std::string> reported;
};

PathState& State()
{
    static PathState state;
    return state;
}

// Takes HOME only when it is absolute, then asks the user database. Empty when neither answers,
// for instance when the entry does not fit the buffer.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        // pw_dir may point into the local buffer; the returned string is a copy that outlives it.
        return found->pw_dir;
    }
    return {};
}

// Creates every missing folder on the way to `folder` with mode 0700. Empty when the folder is there, else
// what is wrong, with the real cause (the first place on the way that fails).
std::string EnsureFolder(const std::string& folder)
{
    auto& state = State();
    if (folder.empty() || state.ensured.count(folder) != 0) {
        return {};
    }
    fs::path current;
    // Builds the path up part by part: for /a/b it looks at /, /a and /a/b. stat follows links, so
    // a link to a folder counts as a folder.
    for (const auto& part : fs::path(folder)) {
        current /= part;
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                return current.string() + " is not a folder";
            }
            continue;
        }
        // EEXIST is let through because another process may create the folder between the stat and
        // this call.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            // Saved first, since building the message could change errno.
            const int error = errno;
            return "cannot create " + current.string() + " (" + std::strerror(error) + ")";
        }
    }
    state.ensured.insert(folder);
    return {};
}

// Empty when a file can be created in `folder`, else why not.
std::string CheckWritable(const std::string& folder)
{
    // mkstemp replaces the X's in place, so afterwards probe holds the real name that unlink
    // needs.
    std::string probe = (fs::path(folder) / ".lanternfall-write-check-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        const int error = errno;
        return "cannot create files in " + folder + " (" + std::strerror(error) + ")";
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// The name as it may appear in a message: control characters become '?'.
std::string Printable(std::string_view text)
{
    std::string out(text.substr(0, 200));
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return out;
}

std::string DefaultDataFolder()
{
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = HomeFolder();
        // With the home /home/u the result is /home/u/.local/share/lanternfall; without a home the
        // temporary folder is the base.
        base = home.empty() ? fs::temp_directory_path() : fs::path(home) / ".local" / "share";
    }
    return (base / Paths::ApplicationFolderName).lexically_normal().string();
}

bool IsFolder(const fs::path& path)
{
    // The error_code overload makes a path that cannot be examined count as no folder instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

// Neither the environment's folder nor the fallback under the current directory is checked for
// existence here.
std::string FindAssetsFolder()
{
    const char* env = std::getenv("LANTERNFALL_ASSETS");
    if (env != nullptr && env[0] != '\0') {
        return fs::absolute(env).lexically_normal().string();
    }
    std::string found = Paths::FindAssetsBeside(Paths::ExecutableFolder());
    return found.empty() ? (fs::current_path() / "assets").string() : found;
}

std::optional<std::string> ReadFile(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty text, not nullopt, so it stays distinct from a missing one.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string Paths::DataFolder()
{
    auto& state = State();
    std::string folder = state.dataOverride.empty() ? DefaultDataFolder() : state.dataOverride;
    // A folder in either set has its verdict, so later calls repeat neither the file access nor
    // the warning.
    if (state.ensured.count(folder) != 0 || state.reported.count(folder) != 0) {
        return folder;
    }
    std::string problem = EnsureFolder(folder);
    if (problem.empty()) {
        problem = CheckWritable(folder);
        if (!problem.empty()) {
            // EnsureFolder has already listed the folder; it is taken out again because it exists
            // but takes no files.
            state.ensured.erase(folder);
        }
    }
    if (!problem.empty()) {
        // Recorded before logging, so a DataFolder call made while the warning is written would
        // return early instead of warning again.
        state.reported.insert(folder);
        Log::Warning("The data folder " + folder + " cannot be used: " + problem +
                     ". The game plays on with its records in memory; nothing is saved and no log file is "
                     "written this run");
    }
    return folder;
}

bool Paths::DataFolderUsable()
{
    // Calling DataFolder first makes sure the check has run; an untested folder would otherwise
    // pass as usable.
    std::string folder = DataFolder();
    return State().reported.count(folder) == 0;
}

bool Paths::IsInUnusableDataFolder(std::string_view path)
{
    if (DataFolderUsable()) {
        return false;
    }
    const fs::path folder(DataFolder());
    const fs::path file = fs::absolute(fs::path(path)).lexically_normal();
    // Compares whole path parts: with the folder /d/game, /d/game/logs/a lies inside and
    // /d/game2/a does not. The folder itself counts as inside.
    auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end();
}

void Paths::SetDataFolder(std::string_view folder)
{
    // Made absolute now, so a later change of the current directory does not move the folder.
    State().dataOverride = folder.empty() ? std::string() : fs::absolute(fs::path(folder)).lexically_normal().string();
}

std::string Paths::AssetsFolder()
{
    auto& state = State();
    return state.assetsOverride.empty() ? FindAssetsFolder() : state.assetsOverride;
}

void Paths::SetAssetsFolder(std::string_view folder)
{
    State().assetsOverride =
        folder.empty() ? std::string() : fs::absolute(fs::path(folder)).lexically_normal().string();
}

std::string Paths::StreamingAssetsPath()
{
    return (fs::path(AssetsFolder()) / "StreamingAssets").string();
}

std::string Paths::ResourcesFolder()
{
    return (fs::path(AssetsFolder()) / "Resources").string();
}

std::string Paths::LogFilePath()
{
    std::string logs = (fs::path(DataFolder()) / "logs").string();
    if (DataFolderUsable()) {
        // A failure shows when the log file cannot be opened.
        EnsureFolder(logs);
    }
    return (fs::path(logs) / "lanternfall.log").string();
}

std::string Paths::PreferencesFilePath()
{
    return (fs::path(DataFolder()) / PreferencesFileName).string();
}

std::string Paths::FindAssetsBeside(std::string_view executableFolder)
{
    if (executableFolder.empty()) {
        return {};
    }
    const fs::path exe(executableFolder);
    // The game's assets folder is the one holding the catalog; a build folder that happens to be
    // called "assets" is not it.
    auto isAssets = [](const fs::path& folder) { return IsFolder(folder) && fs::exists(folder / "catalog.json"); };
    fs::path installed = exe / ".." / "share" / ApplicationFolderName / "assets";
    if (isAssets(installed)) {
        return installed.lexically_normal().string();
    }
    // A build tree sits inside the source tree (build/<name>/app/lanternfall).
    fs::path folder = exe.lexically_normal();
    // The executable's own folder comes first, then up to five parents: from /src/build/x/app the
    // fourth try is /src/assets.
    for (int up = 0; up < 6; ++up) {
        if (isAssets(folder / "assets")) {
            return (folder / "assets").lexically_normal().string();
        }
        // Stops at the root, or when a relative path has run out of parents.
        if (folder == folder.root_path() || folder.parent_path() == folder) {
            break;
        }
        folder = folder.parent_path();
    }
    return {};
}

std::string Paths::ExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the text is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    return fs::path(std::string(buffer, static_cast<size_t>(length))).parent_path().string();
}

bool Paths::IsValidResourceName(std::string_view name)
{
    if (name.empty() || name.front() == '/') {
        return false;
    }
    size_t start = 0;
    // The `<=` lets the loop see the empty part after a trailing slash: "a/" is refused at start
    // 2, while "a/b" ends with start 4.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (char c : part) {
            auto byte = static_cast<unsigned char>(c);
            if (c == '\\' || byte < 0x20 || byte == 0x7f) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Paths::ReadResourceText(std::string_view name)
{
    // Checked before the path is built, because an absolute name or ".." could lead out of the
    // resources folder.
    if (!IsValidResourceName(name)) {
        throw ArgumentException("invalid built-in resource name \"" + Printable(name) +
                                "\": a name is a relative path without \"..\", \".\", empty parts, backslashes "
                                "or control characters");
    }
    static constexpr const char* Extensions[] = {"", ".txt", ".csv", ".json", ".bytes", ".xml", ".yaml"};
    fs::path base = fs::path(ResourcesFolder()) / std::string(name);
    for (const char* extension : Extensions) {
        fs::path candidate = base;
        // Appends to the name and keeps a dot already in it: "a.b" becomes "a.b.txt". The first
        // file in list order wins.
        candidate += extension;
        if (auto text = ReadFile(candidate)) {
            return text;
        }
    }
    return std::nullopt;
}

// Forgetting the verdicts too makes the next DataFolder call check its folder afresh, and warn
// again if it is unusable.
void Paths::ResetForTests()
{
    auto& state = State();
    state.dataOverride.clear();
    state.assetsOverride.clear();
    state.ensured.clear();
    state.reported.clear();
}

} // namespace Engine
