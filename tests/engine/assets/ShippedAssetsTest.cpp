#include "AssetsTestSupport.h"

#include "engine/assets/SceneInstance.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/support/DemoAssets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

using namespace Engine;
using AssetsTests::AssetTest;
using AssetsTests::ShippedAssets;

namespace {

nlohmann::json ReadIndex(const std::string& relative)
{
    std::ifstream in(ShippedAssets() + "/" + relative);
    return nlohmann::json::parse(in);
}

// The game's own catalog: every entry loads, and the art and sound indexes are all in it.
TEST_F(AssetTest, ShippedCatalogLoadsEveryEntry)
{
    RegisterAudioComponentTypes();
    AudioDevice::OpenSimulated();
    assets = std::make_unique<AssetSystem>(ShippedAssets());
    const AssetCatalog& catalog = assets->Catalog();
    const nlohmann::json art = ReadIndex("art/index.json");
    const nlohmann::json audio = ReadIndex("audio/index.json");
    for (auto& [key, file] : art["atlases"].items()) {
        const CatalogEntry* e = catalog.Find(key);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->type, AssetType::Atlas);
        EXPECT_EQ(e->path, "art/" + file.get<std::string>());
    }
    for (auto& [key, file] : audio["clips"].items()) {
        const CatalogEntry* e = catalog.Find(key);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->type, AssetType::Audio);
    }
    int loaded = 0;
    for (const CatalogEntry& e : catalog.Entries()) {
        // Templates made of the framework's or the game's components load in their own tests of the shipped
        // catalog (tests/framework/screenflow, tests/game/assets), which register those components.
        const auto labelled = [&e](const char* label) {
            return std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end();
        };
        if (e.type == AssetType::Scene || labelled("framework") || labelled("game")) {
            continue;
        }
        auto handle = assets->LoadAssetAsync(e.key);
        handle.WaitForCompletion();
        EXPECT_EQ(handle.Status(), AssetLoadStatus::Succeeded) << e.key << ": " << handle.ExceptionMessage();
        ++loaded;
    }
    EXPECT_GT(loaded, 30);
    AudioDevice::Close();
}

// The tests' demo scene (tests/data/demo) over the shipped art: a night level from templates.
TEST_F(AssetTest, DemoSceneBuildsANightLevelFromTemplates)
{
    RegisterAudioComponentTypes();
    TestSupport::DemoAssets demo(ShippedAssets());
    assets = std::make_unique<AssetSystem>(demo.Folder());
    auto scene = assets->LoadSceneAsync("DemoScene");
    ASSERT_TRUE(RunUntilDone(scene));
    ASSERT_EQ(scene.Status(), AssetLoadStatus::Succeeded) << scene.ExceptionMessage();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "DemoScene");
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
    EXPECT_FALSE(GameObject::FindObjectsOfType<Light2D>().empty());
    EXPECT_FALSE(GameObject::FindObjectsOfType<SpriteRenderer>().empty());
}

} // namespace
