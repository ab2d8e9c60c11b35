/*
 * Checks the file digest helper against known digests, against a digest of the same bytes in
 * memory, and with paths that cannot be read. Input files go into a temporary folder that the
 * fixture creates before a test and deletes afterwards.
 */
#include "framework/core/utils/MD5Utils.h"

#include "engine/core/Digest.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using Kelvane::Scripts::Utilities::Extension::MD5Utils;

namespace {

class MD5UtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests running side by side do not delete each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("lanternfall-md5-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode prevents newline translation, which would change the
        // digest.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path folder;
};

TEST_F(MD5UtilsTest, DigestOfAFileIsUpperCaseHex)
{
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(Write("empty.bin", "")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(Write("fox.txt", "The quick brown fox jumps over the lazy dog")),
              "9E107D9D372BB6826BD81D3542A419D6");

    // Larger than one read block, with every byte value: the same digest as the bytes in memory.
    std::string bytes;
    for (int i = 0; i < 200000; ++i) {
        // Since 7 is odd, the low byte runs through all 256 values before repeating: 0, 7, 14, and
        // at i = 37, 259 wraps to 3.
        bytes.push_back(static_cast<char>((i * 7) & 0xFF));
    }
    std::string digest = MD5Utils::GetMD5HashFromFile(Write("big.bin", bytes));
    EXPECT_EQ(digest, Engine::Digest::Md5Hex(bytes));
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(MD5UtilsTest, AFileThatCannotBeReadGivesTheEmptyText)
{
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile((folder / "missing.zip").string()), "");
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(folder.string()), ""); // a folder opens but does not read
    EXPECT_EQ(MD5Utils::GetMD5HashFromFile(""), "");
    // The engine facility underneath reports the cause.
    EXPECT_THROW(Engine::Digest::Md5HexOfFile((folder / "missing.zip").string()), Engine::IOException);
}

} // namespace
