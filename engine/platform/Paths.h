#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where the game's files are.
//
// - The data folder holds what the game writes (preferences, logs, downloads):
//   $XDG_DATA_HOME/lanternfall, or ~/.local/share/lanternfall, created with mode
//   0700 when missing; `--data-dir DIR` replaces it (SetDataFolder). It is also
//   the persistent-data folder.
// - The assets folder holds what ships with the game: $LANTERNFALL_ASSETS, else
//   the installed <exe dir>/../share/lanternfall/assets, else the nearest
//   "assets" folder above the executable (the source tree, for a build tree).
//   Its "StreamingAssets" folder is the streaming-assets folder, its "Resources"
//   folder the built-in resources.
// Main thread only.
class Paths {
public:
    static constexpr const char* ApplicationFolderName = "lanternfall";
    static constexpr const char* PreferencesFileName = "preferences.db";

    // The data folder, made when missing. The first call that finds it unusable (not a folder, not
    // creatable, no file can be created in it) logs one warning with the real cause; see DataFolderUsable.
    static std::string DataFolder();
    // False when the data folder cannot be used: the game then keeps its records in memory and writes
    // nothing there (the preference store in memory, no log file).
    static bool DataFolderUsable();
    // True when `path` lies in the data folder and that folder cannot be used (its warning has been logged):
    // a writer there skips the write without a warning of its own.
    static bool IsInUnusableDataFolder(std::string_view path);
    // The `--data-dir` override (made absolute); an empty text returns to the default.
    static void SetDataFolder(std::string_view folder);
    static std::string PersistentDataPath() { return DataFolder(); }

    static std::string AssetsFolder();
    // Replaces the assets folder (tests); an empty text returns to the search.
    static void SetAssetsFolder(std::string_view folder);
    static std::string StreamingAssetsPath();
    static std::string ResourcesFolder();

    // <data folder>/logs/lanternfall.log; the logs folder is created (0700).
    static std::string LogFilePath();
    // <data folder>/preferences.db, for the preference store.
    static std::string PreferencesFilePath();

    // The assets folder for an executable in `executableFolder`: the installed
    // ../share/lanternfall/assets, else the nearest "assets" folder up to five
    // levels above it; empty when there is none.
    static std::string FindAssetsBeside(std::string_view executableFolder);
    // The folder of the running executable (empty when it cannot be told).
    static std::string ExecutableFolder();

    // A built-in resource name is a relative path of plain components separated
    // by '/': no "..", ".", empty components, absolute paths, backslashes or
    // control characters.
    static bool IsValidResourceName(std::string_view name);
    // The text of the built-in resource `name` ("BlueprintData/MiscParam"): the file
    // of that name under the resources folder, as given or with a text extension
    // (.txt, .csv, .json, .bytes, .xml, .yaml). nullopt when there is none.
    // Throws ArgumentException for a name IsValidResourceName refuses.
    static std::optional<std::string> ReadResourceText(std::string_view name);

    // Default folders again (tests).
    static void ResetForTests();
};

} // namespace Engine
