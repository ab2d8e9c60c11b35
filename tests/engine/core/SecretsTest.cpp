/*
 * Checks text encoding against published vectors, a hash through its encoded form, and random
 * bytes by their length and by the absence of repeats.
 */
#include "engine/core/Base64.h"
#include "engine/core/Digest.h"
#include "engine/core/SecureRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Engine;

TEST(Base64Test, EncodesTheStandardVectors)
{
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded) << plain;
    }
    // The bytes FB FF split into the six-bit groups 62, 63 and 60, giving '+', '/' and '8', so
    // this covers the two symbols that the vectors above do not reach.
    EXPECT_EQ(Base64::Encode(std::string("\xfb\xff", 2)), "+/8=");
}

TEST(DigestTest, Sha256GivesTheRawDigest)
{
    const std::string digest = Digest::Sha256("abc");
    // The digest is 32 raw bytes, not 64 hex characters; a wrong size stops the test before the
    // comparison.
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(Base64::Encode(digest), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

TEST(SecureRandomTest, GivesTheAskedNumberOfUnpredictableBytes)
{
    EXPECT_TRUE(SecureRandom::Bytes(0).empty());
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        std::string bytes = SecureRandom::Bytes(32);
        EXPECT_EQ(bytes.size(), 32u);
        seen.insert(bytes);
    }
    // A set drops duplicates, so a size of 16 means that no two draws were equal.
    EXPECT_EQ(seen.size(), 16u);
}
