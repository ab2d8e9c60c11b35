/*
 * Tests the JSON and streaming-assets helpers on real files. Each test works in a temporary folder
 * that SetUp creates and registers as the assets folder, and TearDown removes it, so nothing
 * carries over between tests.
 */
#include "game/model/utils/JsonUtil.h"
#include "game/model/utils/StreamAssetDataUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Progress {
    int level = 1;
    std::string name = "new";
    // Keys missing from the JSON take their values from a default-built Progress, here 1 and
    // "new".
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Progress, level, name)
};

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("lanternfall-utils-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        fs::remove_all(folder);
        fs::create_directories(folder / "StreamingAssets" / "levels");
        Engine::Paths::SetAssetsFolder(folder.string());
    }
    void TearDown() override
    {
        Engine::Paths::SetAssetsFolder("");
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(FileHelpersTest, JsonFilesRoundTripAndAMissingFileGivesTheDefaults)
{
    const std::string path = (folder / "progress.json").string();
    EXPECT_EQ(Utils::JsonUtil::Load<Progress>(path).name, "new");
    Utils::JsonUtil::Save(Progress{7, "seven"}, path);
    const Progress back = Utils::JsonUtil::Load<Progress>(path);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.name, "seven");
    EXPECT_EQ(Utils::JsonUtil::Convert<Progress>(R"({"level": 3})").name, "new")
        << "a member left out keeps its default";
    EXPECT_THROW(Utils::JsonUtil::Convert<Progress>("{level"), Engine::FormatException);
}

// A shipped file is read by its path inside the streaming-assets folder; a path that leaves the folder is refused.
TEST_F(FileHelpersTest, StreamingAssetsAreReadOnlyFromInsideTheirFolder)
{
    std::ofstream(folder / "StreamingAssets" / "levels" / "a.txt") << "alpha";
    // The file really exists where the first two refused paths lead, so their failure cannot be
    // put down to a missing file.
    std::ofstream(folder / "secret.txt") << "secret";
    EXPECT_EQ(Utils::StreamAssetDataUtil::ReadStreamData("levels/a.txt"), "alpha");
    for (const char* path : {"../secret.txt", "levels/../../secret.txt", "/etc/passwd", ""}) {
        EXPECT_THROW(Utils::StreamAssetDataUtil::ReadStreamData(path), Engine::ArgumentException) << path;
    }
    // A path inside the folder with no file behind it fails differently, with IOException.
    EXPECT_THROW(Utils::StreamAssetDataUtil::ReadStreamData("levels/missing.txt"), Engine::IOException);
}

} // namespace
