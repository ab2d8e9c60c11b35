/*
 * Checks how catalog JSON is turned into entries and how bad input is reported. Most tests call
 * the static parser on literal strings, so no file is needed; the catalog it returns is then
 * queried by key and by label. Error tests compare fragments of the exception text, which makes
 * the wording and the place named in a message part of the tested behaviour. Path rules are probed
 * directly through the static path predicate, and a last test covers a file that can't be opened.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Turns a parse failure into its message. A catalog that parses returns "(no error)", which
// matches none of the expected fragments, so an accepted bad catalog fails its case. Another
// exception type isn't caught and fails the whole test.
std::string ParseError(const std::string& json)
{
    try {
        AssetCatalog::Parse(json, "cat.json");
    } catch (const FormatException& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(AssetCatalog, ReadsEntriesOfBothSectionsInFileOrder)
{
    auto catalog = AssetCatalog::Parse(R"({
        "note": "test",
        "assets": {
            "DemoScene": {"type": "scene", "path": "scenes/DemoScene.json", "labels": ["demo"]},
            "Font": {"type": "font", "system": "DejaVuSans.ttf"},
            "house": {"type": "sprite", "atlas": "targetImg", "sprite": "House", "labels": ["demo", "art"]}
        },
        "generated": {
            "targetImg": {"type": "atlas", "path": "art/targetImg.json", "labels": ["art"]},
            "bg": {"type": "sprite", "path": "art/bg.png", "pixelsPerUnit": 128}
        }})",
                                       "cat.json");
    // Three entries under "assets" plus two under "generated". This is an ASSERT because the next
    // lines index into the list.
    ASSERT_EQ(catalog.Entries().size(), 5u);
    EXPECT_EQ(catalog.Entries()[0].key, "DemoScene");
    EXPECT_FALSE(catalog.Entries()[0].generated);
    EXPECT_TRUE(catalog.Find("targetImg")->generated);
    EXPECT_EQ(catalog.Find("Font")->systemFont, "DejaVuSans.ttf");
    EXPECT_EQ(catalog.Find("bg")->pixelsPerUnit, 128);
    EXPECT_EQ(catalog.Find("house")->atlas, "targetImg");
    EXPECT_EQ(catalog.Find("nothing"), nullptr);

    // A label lists its keys in entry order; an unknown label lists none.
    EXPECT_EQ(catalog.KeysWithLabel("art"), (std::vector<std::string>{"house", "targetImg"}));
    EXPECT_EQ(catalog.KeysWithLabel("demo"), (std::vector<std::string>{"DemoScene", "house"}));
    EXPECT_TRUE(catalog.KeysWithLabel("none").empty());
    // Labels come back sorted and without duplicates: "demo" is met first in the file and both
    // labels are used twice, yet the list is art, demo.
    EXPECT_EQ(catalog.Labels(), (std::vector<std::string>{"art", "demo"}));
    auto locations = catalog.LocationsWithLabel("art");
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_EQ(locations[0].primaryKey, "house");
    // A sprite taken from an atlas has no path of its own, so its id is the atlas key and the
    // sprite name joined by a slash. An entry with a path uses that path, as the next line shows.
    EXPECT_EQ(locations[0].internalId, "targetImg/House");
    EXPECT_EQ(locations[1].internalId, "art/targetImg.json");
    EXPECT_EQ(locations[1].type, AssetType::Atlas);
}

TEST(AssetCatalog, MalformedCatalogNamesTheFileAndThePlace)
{
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case holds one mistake, and its expected text gives the file, then the member path down
    // to the mistake. The first is a syntax error, so it has a line instead: the comma is missing
    // after "text" on the third line. The column is left open.
    const Case cases[] = {
        {"{\n  \"assets\": {\n    \"a\": {\"type\": \"text\" \"path\": \"a.txt\"}\n  }\n}",
         "cat.json: line 3, column "},
        {R"({"assets": {"a": {"type": "scen", "path": "a.json"}}})", "cat.json: assets.a.type: unknown type \"scen\""},
        {R"({"assets": {"a": {"type": "text"}}})", "cat.json: assets.a: an entry of type text needs a \"path\""},
        {R"({"assets": {"a": {"type": "text", "path": "../secret.txt"}}})", "cat.json: assets.a.path:"},
        {R"({"assets": {"a": {"type": "text", "path": "/etc/passwd"}}})", "cat.json: assets.a.path:"},
        {R"({"assets": {"a": {"type": "text", "path": "x//y.txt"}}})", "cat.json: assets.a.path:"},
        {R"({"assets": {"a": {"type": "text", "paht": "a.txt"}}})", "cat.json: assets.a.paht: unknown member"},
        {R"({"assets": {"a": {"type": "text", "path": "a.txt"}, "a": {"type": "text", "path": "b.txt"}}})",
         "cat.json: assets: the key \"a\" appears twice"},
        {R"({"assets": {"a": {"type": "text", "path": "a.txt"}}, "generated": {"a": {"type": "text", "path": "b"}}})",
         "cat.json: generated.a: the key \"a\" is also in assets"},
        {R"({"assets": {"s": {"type": "sprite", "atlas": "nope", "sprite": "x"}}})",
         "cat.json: assets.s.atlas: no atlas entry has the key \"nope\""},
        {R"({"assets": {"s": {"type": "sprite", "path": "a.png", "atlas": "x", "sprite": "y"}}})",
         "cat.json: assets.s: a sprite entry has either"},
        {R"({"assets": {"a": {"type": "text", "path": "a.txt", "labels": ["ok", 3]}}})",
         "cat.json: assets.a.labels[1]"},
        {R"({"assets": []})", "cat.json: assets: expected an object of entries"},
        {R"({"asset": {}})", "cat.json: asset: unknown member"},
        {R"([1, 2])", "cat.json: top level: expected an object"},
    };
    for (const Case& c : cases) {
        std::string message = ParseError(c.json);
        // Searches for a fragment, so a message may say more than the table lists. The JSON is
        // printed on failure because the loop gives no other hint which case broke.
        EXPECT_NE(message.find(c.expected), std::string::npos) << "for " << c.json << "\n got: " << message;
    }
}

TEST(AssetCatalog, AcceptsOnlyPlainRelativePaths)
{
    // Dots are judged per path segment: "a..b" is an ordinary name because the segment isn't
    // exactly "..".
    for (const char* ok : {"a.txt", "art/tilemap_1.json", "Resources/BlueprintData/MiscParam.csv", "a..b/c"}) {
        EXPECT_TRUE(AssetCatalog::IsPlainRelativePath(ok)) << ok;
    }
    // Covers an empty path, a leading slash, "." and ".." as whole segments, a trailing slash that
    // leaves an empty last segment, a backslash and a control character.
    for (const char* bad : {"", "/abs", "../x", "a/../b", "a/./b", "a/", "a\\b", ".", "a\nb"}) {
        EXPECT_FALSE(AssetCatalog::IsPlainRelativePath(bad)) << bad;
    }
}

TEST(AssetCatalog, MissingFileIsAnIOErrorNamingIt)
{
    try {
        AssetCatalog::LoadFile("/nonexistent/catalog.json");
        // Without this line a load that returned normally would skip the catch block and the test
        // would pass.
        FAIL() << "no error";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/catalog.json"), std::string::npos);
    }
}

} // namespace
