/*
 * Writes small archives to a temporary folder and reads them back, from the file and from memory,
 * then damages the bytes to see that they are rejected. Reading returns entries as data and
 * extracts nothing to disk.
 */
#include "engine/platform/ZipArchive.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running in parallel out of each other's folder.
        // Anything left under the same id is cleared first.
        folder = fs::temp_directory_path() / ("lanternfall-zip-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "a.zip").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Bytes()
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::string path;
};

} // namespace

TEST_F(ZipArchiveTest, EntriesComeBackInArchiveOrderWithTheirNamesAsStored)
{
    const std::vector<ZipEntry> entries = {
        {"Data/MiscParam.csv", "ID,Value\n"}, {"../x.csv", "up"}, {"/etc/y.csv", "abs"}, {"empty.txt", ""}};
    ZipArchive::WriteFile(path, entries);
    auto read = ZipArchive::ReadFile(path);
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_EQ(read[i].data, entries[i].data);
    }
    // The filter sees the stored name: three of the four entries end in .csv, and empty.txt is
    // left out.
    auto csv = ZipArchive::ReadBytes(Bytes(), "memory", [](std::string_view name) { return name.ends_with(".csv"); });
    EXPECT_EQ(csv.size(), 3u);
    EXPECT_TRUE(ZipArchive::IsArchive(Bytes()));
    // These are the places where "../x.csv" could land if reading or writing treated entry names
    // as paths.
    EXPECT_FALSE(fs::exists(folder / "x.csv"));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x.csv"));
}

TEST_F(ZipArchiveTest, MissingEmptyAndDamagedArchivesAreErrors)
{
    EXPECT_THROW(ZipArchive::ReadFile(path), IOException);
    std::ofstream(path, std::ios::binary) << "";
    EXPECT_THROW(ZipArchive::ReadFile(path), IOException);
    EXPECT_FALSE(ZipArchive::IsArchive(""));

    ZipArchive::WriteFile(path, {{"a.csv", std::string(5000, 'a')}});
    std::string bytes = Bytes();
    // A ZIP file keeps its central directory at the end, so the first half has lost it.
    std::string truncated = bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(ZipArchive::IsArchive(truncated));
    std::string flipped = bytes;
    // A local header takes 30 bytes and the name a.csv five more, so without an extra field the
    // data starts at byte 35 and byte 40 lies inside it. XOR with a nonzero value is certain to
    // change the byte.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x5a); // inside the compressed data
    EXPECT_FALSE(ZipArchive::IsArchive(flipped));
    // The right signature at the front is not enough.
    EXPECT_FALSE(ZipArchive::IsArchive("PK\x03\x04 not really"));
}
