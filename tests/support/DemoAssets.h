#pragma once

// The shipped assets with the engine tests' own demo content added (tests/data/demo: a night scene built from
// templates of the shipped art, a level file, a panel view): a folder of its own under the system's temporary
// folder that links to the shipped asset folders and to tests/data/demo, with a copy of the shipped catalog that
// also lists the demo entries (tests/data/demo/catalog-entries.json, paths under "demo/"). The folder goes with the
// object. No gtest in here.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace TestSupport {

class DemoAssets {
public:
    // The demo content's own folder.
    static std::string Source() { return LANTERNFALL_TEST_DATA_DIR "/demo"; }

    explicit DemoAssets(const std::string& shippedFolder)
    {
        namespace fs = std::filesystem;
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("lanternfall-demo-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder)) {
            if (entry.path().filename() != "catalog.json") {
                fs::create_symlink(fs::absolute(entry.path()), folder / entry.path().filename());
            }
        }
        fs::create_directory_symlink(fs::absolute(Source()), folder / "demo");
        std::ifstream shipped(fs::path(shippedFolder) / "catalog.json");
        nlohmann::json catalog = nlohmann::json::parse(shipped);
        std::ifstream demo(fs::path(Source()) / "catalog-entries.json");
        const nlohmann::json entries = nlohmann::json::parse(demo);
        for (const auto& [key, entry] : entries.items()) {
            catalog["assets"][key] = entry;
        }
        std::ofstream(folder / "catalog.json") << catalog.dump(1);
    }
    ~DemoAssets()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    DemoAssets(const DemoAssets&) = delete;
    DemoAssets& operator=(const DemoAssets&) = delete;

    std::string Folder() const { return folder.string(); }

private:
    std::filesystem::path folder;
};

} // namespace TestSupport
