/*
 * Checks sprite-frame skeleton animation by the name of the sprite an object shows after a known
 * number of fixed time steps. The fixture installs two resolvers, one turning sprite references
 * into sprites of the gameplay atlas and one turning ids into skeleton files, and both have to be
 * in place before skeleton data or templates are parsed. A test then gives a component its data,
 * initialises it, sets animations on tracks and runs frames. Other tests feed in malformed data
 * and compare the error text, or load the shipped files themselves.
 */
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

using namespace Engine;

namespace {

// The environment variable wins over the path compiled in, so the same binary can be run against
// another assets folder.
std::string AssetsFolder()
{
    if (const char* env = std::getenv("LANTERNFALL_ASSETS")) {
        return env;
    }
    return LANTERNFALL_SOURCE_ASSETS;
}

// The gameplay atlas and the shipped skeletons, read once.
class SkeletonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gameplay = SpriteAtlas::LoadFile(AssetsFolder() + "/art/gameplay.json"); }
    static void TearDownTestSuite() { gameplay.reset(); }

    void SetUp() override
    {
        SceneManager::Reset();
        FrameLoop::Main().Reset();
        RegisterRenderComponents();
        RegisterAnimComponents();
        // A reference such as "gameplay/boy_Idle_9" is split into atlas and sprite name. Any other
        // atlas gives null, which the parser reports as a missing sprite.
        SpriteResolver::Set([](const std::string& reference) -> std::shared_ptr<Sprite> {
            auto [atlas, name] = SpriteResolver::Split(reference);
            return atlas == "gameplay" ? gameplay->GetSprite(name) : nullptr;
        });
        // The lambda holds this fixture object, so TearDown has to clear the resolver before the
        // fixture is destroyed.
        SkeletonDataResolver::Set([this](const std::string& id) { return Load(id); });
    }
    void TearDown() override
    {
        SceneManager::Reset();
        SkeletonDataResolver::Clear();
        SpriteResolver::Clear();
    }

    // Returns null for an id without a file instead of throwing, which lets template parsing
    // report the unknown id at its own place in the template.
    std::shared_ptr<SkeletonData> Load(const std::string& id)
    {
        // An unknown id leaves a null slot behind, so the next request for it looks on disk again.
        auto& slot = loaded[id];
        if (!slot && std::filesystem::exists(AssetsFolder() + "/anim/" + id + ".json")) {
            slot = SkeletonData::LoadFile(AssetsFolder() + "/anim/" + id + ".json");
        }
        return slot;
    }
    // A missing renderer and a renderer without a sprite read the same, so tests can call this
    // before anything has been drawn.
    static std::string Shown(const GameObject& go)
    {
        auto* r = go.GetComponent<SpriteRenderer>();
        return r && r->GetSprite() ? r->GetSprite()->Name() : "(nothing)";
    }
    static void Frames(int n, double dt) { FrameLoop::Main().RunFrames(n, dt); }

    // Static, so the atlas is shared by all tests of the suite and is loaded before the first
    // SetUp.
    static inline std::shared_ptr<SpriteAtlas> gameplay;
    // The test framework makes a new fixture for each test, so this cache lasts for one test.
    // Within it, repeated requests for an id share one object.
    std::map<std::string, std::shared_ptr<SkeletonData>> loaded;
};

TEST_F(SkeletonTest, SettingAnAnimationByNamePlaysItsFramesAndHonoursTheLoopFlag)
{
    GameObject& boy = GameObject::Create("Skeleton");
    auto& skeleton = boy.AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonDataAsset(Load("boy"));
    skeleton.Initialize();
    EXPECT_EQ(Shown(boy), "(nothing)") << "no starting animation";

    skeleton.SetAnimation(0, "Move", true);
    EXPECT_EQ(Shown(boy), "boy_Move_0") << "the first frame shows at once";
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.1);
        // Only the last character is kept, which is enough while frame numbers have one digit.
        // Move has six frames of 0.1 s, so eight steps from frame 0 give 1 to 5, then 0, 1, 2.
        seen += Shown(boy).back();
    }
    EXPECT_EQ(seen, "12345012") << "a looping animation wraps";

    // Once through: the thorn rises and stays up.
    GameObject& thorn = GameObject::Create("Thorn");
    auto& spikes = thorn.AddComponent<SkeletonAnimation>();
    spikes.SetSkeletonDataAsset(Load("thorn"));
    spikes.Initialize();
    TrackEntry& up = spikes.SetAnimation(0, "Up", false);
    // After 0.15 s the last frame is already showing but its own time has not run out, so the
    // entry is not complete. Five more steps bring it to 0.4 s, past the end, and the same sprite
    // stays.
    Frames(3, 0.05);
    EXPECT_EQ(Shown(thorn), "thorn_Up_3");
    EXPECT_FALSE(up.IsComplete());
    Frames(5, 0.05);
    EXPECT_EQ(Shown(thorn), "thorn_Up_3");
    EXPECT_TRUE(up.IsComplete());
    spikes.SetAnimation(0, "Down", false);
    EXPECT_EQ(Shown(thorn), "thorn_Down_0") << "a new animation starts from its first frame";

    // A higher track shows over a lower one until it is cleared.
    skeleton.SetAnimation(1, "Win", false);
    EXPECT_EQ(Shown(boy), "boy_Win_0");
    // Track 0 shows again once a frame has run. The check accepts any Move frame, so it does not
    // depend on how far that track has got.
    skeleton.State().ClearTrack(1);
    Frames(1, 0.1);
    EXPECT_EQ(Shown(boy).rfind("boy_Move_", 0), 0u);
    skeleton.ClearTracks();
    EXPECT_EQ(skeleton.State().GetCurrent(0), nullptr);
}

TEST_F(SkeletonTest, InitializeStartsOverFromTheDataWithItsSkins)
{
    // A frame count stands for numbered sprites: with the skin's prefix, Idle becomes boy_Idle_0
    // to boy_Idle_3. No default skin is named here, and "boy" is chosen.
    auto twins = SkeletonData::Parse(R"({
        "id": "twins", "atlas": "gameplay",
        "skins": { "boy": { "prefix": "boy_" }, "girl": { "prefix": "girl_" } },
        "animations": { "Idle": { "frames": 4, "frameDuration": 0.15 }, "Sad": { "frames": 4 } } })",
                                     "anim/twins.json");
    EXPECT_EQ(twins->DefaultSkin(), "boy");
    GameObject& go = GameObject::Create("Twins");
    auto& skeleton = go.AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonDataAsset(twins);
    // This only names the starting animation; Initialize is what plays it.
    skeleton.SetAnimationName("Idle");
    skeleton.Initialize();
    EXPECT_EQ(Shown(go), "boy_Idle_0");
    // At 0.15 s a frame, 0.2 s falls inside frame 1, which lasts until 0.3 s.
    Frames(2, 0.1);
    EXPECT_EQ(Shown(go), "boy_Idle_1");
    skeleton.SetSkin("girl");
    EXPECT_EQ(Shown(go), "girl_Idle_1") << "the skin changes the sprites, not the timing";
    EXPECT_THROW(skeleton.SetSkin("robot"), ArgumentException);

    // Re-initialising overwrites the state: tracks cleared, initial skin, starting animation.
    skeleton.SetAnimation(0, "Sad", true);
    skeleton.SetInitialSkinName("girl");
    skeleton.Initialize();
    EXPECT_EQ(Shown(go), "girl_Idle_0");
    EXPECT_EQ(skeleton.State().GetCurrent(0)->AnimationName(), "Idle");
    // The loop flag was never set on the component, so this is also its default.
    EXPECT_TRUE(skeleton.State().GetCurrent(0)->Loop());

    // Other data, as a player skin switches characters.
    skeleton.SetSkeletonDataAsset(Load("girl"));
    // The earlier skin name belongs to the twins data, so it is replaced before Initialize runs on
    // the new data. The starting animation's name is kept across the change.
    skeleton.SetInitialSkinName("");
    skeleton.Initialize();
    EXPECT_EQ(skeleton.Skin(), "default");
    EXPECT_EQ(Shown(go), "girl_Idle_0");
}

TEST_F(SkeletonTest, AnUnknownAnimationIsAClearError)
{
    GameObject& go = GameObject::Create("Skeleton");
    auto& skeleton = go.AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonDataAsset(Load("boy"));
    skeleton.Initialize();
    skeleton.SetAnimation(0, "Idle", true);
    try {
        skeleton.SetAnimation(0, "Jump", true);
        FAIL() << "no error";
    } catch (const ArgumentException& e) {
        // The message lists the names that do exist, in alphabetical order, so adding an animation
        // to the boy changes this text.
        EXPECT_STREQ(e.what(), "Animation not found: Jump (skeleton 'boy' has Fall, Idle, Move, Sad, Win)");
    }
    // A failed call has to leave the track as it was, so the name must be looked up before the
    // current entry is replaced.
    EXPECT_EQ(skeleton.State().GetCurrent(0)->AnimationName(), "Idle") << "what played goes on";
    EXPECT_THROW(skeleton.SetAnimation(-1, "Idle", true), ArgumentOutOfRangeException);

    auto& empty = GameObject::Create("Empty").AddComponent<SkeletonAnimation>();
    // Without skeleton data there is nothing to search for the name, so the error is about the
    // component's state and not about the argument.
    EXPECT_THROW(empty.SetAnimation(0, "Idle", true), InvalidOperationException);
}

TEST_F(SkeletonTest, MalformedSkeletonFilesNameTheFileAndThePlace)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Some cases break more than one rule and so fix the order of the checks: the one with
    // "animation" also lacks the atlas and the animations, yet the unknown key is reported. The
    // Idle_9 case shows that sprites are looked up while parsing, with the skin's prefix put in
    // front of the frame name.
    const Case cases[] = {
        {R"({"id": "boy",, })", "anim/bad.json: malformed JSON: parse error at line 1, column 14"},
        {R"({"atlas": "gameplay", "animations": {}})", "anim/bad.json: \"id\" is missing"},
        {R"({"id": "boy"})", "anim/bad.json: \"animations\" is missing"},
        {R"({"id": "boy", "animation": {}})", "anim/bad.json: unknown key \"animation\""},
        {R"({"id": "boy", "atlas": "gameplay", "animations": {"Idle": {"frames": 4, "frameDuration": 0}}})",
         "anim/bad.json: animations.Idle.frameDuration: must be a number of seconds above 0"},
        {R"({"id": "boy", "atlas": "gameplay", "animations": {"Idle": {"frames": []}}})",
         "anim/bad.json: animations.Idle.frames: an animation needs at least one frame"},
        {R"({"id": "boy", "atlas": "gameplay", "animations": {"Idle": {"frames": "Idle_0"}}})",
         "anim/bad.json: animations.Idle.frames: expected an array, got a string"},
        {R"({"id": "boy", "atlas": "gameplay", "skins": {"default": {"prefix": "boy_"}},
             "animations": {"Idle": {"frames": ["Idle_0", "Idle_1", "Idle_9"]}}})",
         "anim/bad.json: animations.Idle.frames[2]: no sprite \"gameplay/boy_Idle_9\" for skin \"default\""},
        {R"({"id": "boy", "atlas": "gameplay", "skins": {"girl": {"prefix": "girl_"}}, "defaultSkin": "boy",
             "animations": {}})",
         "anim/bad.json: defaultSkin: no skin \"boy\""},
        {R"({"id": "boy", "atlas": "gameplay", "skins": {"girl": {"prefx": "girl_"}}, "animations": {}})",
         "anim/bad.json: skins.girl: unknown key \"prefx\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            SkeletonData::Parse(c.json, "anim/bad.json");
            ADD_FAILURE() << "no error";
        } catch (const FormatException& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        }
    }
    // A file that is not there is a read error, kept apart from the format errors above.
    EXPECT_THROW(SkeletonData::LoadFile(AssetsFolder() + "/anim/missing.json"), IOException);
}

TEST_F(SkeletonTest, TemplatesNameSkeletonDataById)
{
    auto tmpl = ObjectTemplate::Parse(R"({"name": "Thorn", "components": [
        {"type": "SkeletonAnimation", "fields": {"skeletonData": "thorn", "animationName": "Up", "loop": false}}]})",
                                      "templates/thorn.json");
    GameObject& thorn = Instantiate(*tmpl);
    EXPECT_EQ(Shown(thorn), "thorn_Up_0") << "woken with its starting animation, drawn by an added renderer";
    // Two steps make 0.1 s, which is frame 2 at 0.05 s a frame.
    Frames(2, 0.05);
    EXPECT_EQ(Shown(thorn), "thorn_Up_2");

    // The source stands at frame 2 when it is copied, so the copy takes over the settings but not
    // the playing position.
    GameObject& copy = Instantiate(thorn);
    EXPECT_EQ(Shown(copy), "thorn_Up_0") << "a copy starts its own state";

    try {
        // The id is resolved during parsing, so a wrong one fails here and not when the template
        // is first instantiated.
        ObjectTemplate::Parse(
            R"({"components": [{"type": "SkeletonAnimation", "fields": {"skeletonData": "dragon"}}]})",
            "templates/dragon.json");
        ADD_FAILURE() << "no error";
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "templates/dragon.json: components[0].fields.skeletonData: No skeleton data 'dragon'");
    }
}

TEST_F(SkeletonTest, TheShippedSkeletonsHaveTheAnimationsTheGamePlays)
{
    // The lists are compared whole and in order, so an extra animation fails as much as a missing
    // one, and new names go in alphabetically.
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"boy", {"Fall", "Idle", "Move", "Sad", "Win"}},
        {"girl", {"Fall", "Idle", "Move", "Sad", "Win"}},
        {"thorn", {"Down", "Up"}},
    };
    for (const auto& [id, animations] : wanted) {
        SCOPED_TRACE(id);
        auto data = Load(id);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Id(), id);
        EXPECT_EQ(data->AnimationNames(), animations);
    }
    int files = 0;
    // Every entry of the folder is loaded as a skeleton, so a file of another kind placed there
    // fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsFolder() + "/anim")) {
        SCOPED_TRACE(entry.path().string());
        EXPECT_NO_THROW(SkeletonData::LoadFile(entry.path().string()));
        ++files;
    }
    // Catches a skeleton added without an entry in the list above; both have to change together.
    EXPECT_EQ(files, 3);
}

} // namespace
