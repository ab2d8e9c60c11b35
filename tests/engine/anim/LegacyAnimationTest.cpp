// The legacy animation component: named states, wrap modes, play and cross-fade, clips from templates.
#include "engine/anim/LegacyAnimation.h"
#include "engine/anim/AnimComponents.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/TimelineComponents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// Every test starts on an empty scene with a reset frame loop, and time moves only when a test
// calls Frames, so each expected position can be worked out from the number of frames run.
class LegacyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        FrameLoop::Main().Reset();
        // Registration comes before a template is parsed, because templates name their component
        // types by string, such as "LegacyAnimation" and "SpriteRenderer".
        RegisterRenderComponents();
        RegisterTimelineComponents();
        RegisterAnimComponents();
    }
    void TearDown() override { SceneManager::Reset(); }

    static std::shared_ptr<LegacyAnimationClip> Clip(const std::string& json)
    {
        FieldReader r("anim.json", "clip");
        return LegacyAnimationClip::FromJson(nlohmann::json::parse(json), r);
    }
    // The default step is 0.1 s, so Frames(5) moves a playing state on by half a second.
    static void Frames(int n, double dt = 0.1) { FrameLoop::Main().RunFrames(n, dt); }

    // An object whose x moves from 0 to 10 over the 1 s clip "Slide", and whose y goes from 0 to 4
    // over the 1 s clip "Rise".
    LegacyAnimation& Animated(GameObject& go)
    {
        auto& anim = go.AddComponent<LegacyAnimation>();
        // Automatic play is off so that nothing runs until a test calls Play or CrossFade itself.
        anim.SetPlayAutomatically(false);
        anim.AddClip(
            Clip(R"({"name": "Slide", "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]})"),
            "Slide");
        anim.AddClip(Clip(R"({"name": "Rise", "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 4]]}]})"),
                     "Rise");
        return anim;
    }
};

// The clip moves x by 10 in 1 s. After five frames (1.25 s) Once and Default have stopped at 10,
// Loop has wrapped to 0.25 s (2.5) and PingPong is on its way back at 0.75 s (7.5). After eight
// frames PingPong is back at 0. ClampForever holds 10 at 2.25 s but still counts as playing.
TEST_F(LegacyAnimationTest, WrapModesDecideWhatAStateShowsPastItsEnd)
{
    struct Case {
        WrapMode mode;
        int frames; // of 0.25 s
        float x;
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Once, 2, 5, true},          {WrapMode::Once, 5, 10, false},      {WrapMode::Default, 5, 10, false},
        {WrapMode::Loop, 5, 2.5f, true},       {WrapMode::PingPong, 5, 7.5f, true}, {WrapMode::PingPong, 8, 0, true},
        {WrapMode::ClampForever, 9, 10, true},
    };
    for (const Case& c : cases) {
        // Some modes appear twice, so the trace joins mode and frame count: an enum value of 2
        // with 5 frames reads 205.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.frames);
        GameObject& go = GameObject::Create("Box");
        LegacyAnimation& anim = Animated(go);
        anim.GetState("Slide")->SetWrapMode(c.mode);
        ASSERT_TRUE(anim.Play("Slide"));
        Frames(c.frames, 0.25);
        EXPECT_NEAR(go.transform().LocalPosition().x, c.x, 1e-4);
        EXPECT_EQ(anim.IsPlaying("Slide"), c.playing);
        // The box goes before the next case, so that only one animated object is alive while
        // frames run.
        DestroyImmediate(go);
    }
}

TEST_F(LegacyAnimationTest, PlayStopsTheOthersAndCrossFadeBlendsThemByWeight)
{
    GameObject& go = GameObject::Create("Box");
    LegacyAnimation& anim = Animated(go);
    // ClampForever keeps a state from ending by itself. Rise reaches its 1 s end just as the
    // cross-fade finishes, so its stop there can only come from the fade.
    anim.SetWrapMode(WrapMode::ClampForever);
    EXPECT_EQ(anim.GetClipCount(), 2);
    // An unknown name is reported by the return value, not by an exception.
    EXPECT_FALSE(anim.Play("Missing"));

    anim.Play("Slide");
    Frames(5); // Slide at 0.5 s
    EXPECT_NEAR(go.transform().LocalPosition().x, 5, 1e-4);
    // The time is set while Rise is stopped. Play does not rewind it, so one frame later it stands
    // at 0.6 s and y is 4 * 0.6 = 2.4.
    anim.GetState("Rise")->SetTime(0.5);
    anim.Play("Rise");
    EXPECT_FALSE(anim.IsPlaying("Slide"));
    EXPECT_EQ(anim.GetState("Slide")->Time(), 0.0) << "a stopped state is rewound";
    Frames(1);
    EXPECT_NEAR(go.transform().LocalPosition().y, 2.4f, 1e-4) << "Play keeps the state's own time";
    EXPECT_NEAR(go.transform().LocalPosition().x, 5, 1e-4) << "a property nothing animates keeps its value";

    // Back to Slide over 0.4 s: both weights move a quarter each frame, the position blends.
    anim.CrossFade("Slide", 0.4f);
    // The incoming state counts as playing at once, although its weight is still 0 and it adds
    // nothing to the position yet.
    EXPECT_TRUE(anim.IsPlaying("Slide"));
    EXPECT_EQ(anim.GetState("Slide")->Weight(), 0.0f);
    Frames(2);
    EXPECT_NEAR(anim.GetState("Slide")->Weight(), 0.5f, 1e-5);
    EXPECT_NEAR(anim.GetState("Rise")->Weight(), 0.5f, 1e-5);
    // Each property: the fading-in and fading-out states by weight, the rest from its value before
    // it was first animated (0 for both).
    EXPECT_NEAR(go.transform().LocalPosition().x, 0.5f * 2, 1e-4);
    // Rise ran on from 0.6 s to 0.8 s, which gives 3.2, while Slide restarted from 0 and stands at
    // 0.2 s, which gives 2. Each counts for half.
    EXPECT_NEAR(go.transform().LocalPosition().y, 0.5f * 3.2f, 1e-4);
    // The fade's 0.4 s are now used up: Slide has the full weight at 0.4 s, so x is 4 with no
    // share of the value from before.
    Frames(2);
    EXPECT_FALSE(anim.IsPlaying("Rise")) << "a state faded out stops";
    EXPECT_EQ(anim.GetState("Slide")->Weight(), 1.0f);
    EXPECT_NEAR(go.transform().LocalPosition().x, 4, 1e-4);

    anim.Stop();
    EXPECT_FALSE(anim.IsPlaying());
}

TEST_F(LegacyAnimationTest, TemplatesCarryClipsAndTheDefaultPlaysWhenEnabled)
{
    // "clip" names the default among "clips". Spin sets no wrap mode and loops by the component's
    // "Loop", while Pop carries its own.
    auto tmpl = ObjectTemplate::Parse(R"({
      "name": "Coin",
      "components": [ { "type": "LegacyAnimation", "fields": {
          "clip": "Spin", "wrapMode": "Loop",
          "clips": [ { "name": "Spin", "length": 1,
                       "curves": [ { "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]] },
                                   { "path": "Shine", "property": "alpha", "keys": [[0, 1], [1, 0]] } ] },
                     { "name": "Pop", "wrapMode": "Once",
                       "curves": [ { "property": "localScale.x", "keys": [[0, 1], [0.5, 2]] } ] } ] } } ],
      "children": [ { "name": "Shine", "components": [ { "type": "SpriteRenderer", "fields": {} } ] } ] })",
                                      "templates/Coin.json");
    GameObject& coin = Instantiate(*tmpl);
    auto* anim = coin.GetComponent<LegacyAnimation>();
    ASSERT_NE(anim, nullptr);
    // No Play call is needed: instantiating the template enables the component, which starts the
    // default clip.
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_DOUBLE_EQ(anim->GetState("Pop")->Length(), 0.5) << "a clip without a length ends at its last key";
    Frames(5, 0.25); // 1.25 s: looped to 0.25
    EXPECT_NEAR(coin.transform().LocalEulerAngles().z, 22.5f, 1e-3);
    // The second curve has a path, so it drives the child's renderer and not the coin's own
    // object. At 0.25 s alpha has gone from 1 to 0.75.
    auto* shine = coin.transform().Find("Shine")->gameObject().GetComponent<SpriteRenderer>();
    EXPECT_NEAR(shine->GetColor().a, 0.75f, 1e-4);

    struct Bad {
        const char* json;
        const char* message;
    };
    // Each fragment becomes the only clip of the only component, so every expected message starts
    // with components[0].fields.clips[0].
    const Bad bad[] = {
        {R"({"curves": []})", "templates/Bad.json: components[0].fields.clips[0]: a clip needs a \"name\""},
        {R"({"name": "A", "curves": [{"property": "colour", "keys": []}]})",
         "templates/Bad.json: components[0].fields.clips[0].curves[0].property: unknown property \"colour\""},
        {R"({"name": "A", "wrapMode": "Bounce"})",
         "templates/Bad.json: components[0].fields.clips[0].wrapMode: unknown wrap mode \"Bounce\""},
    };
    for (const Bad& b : bad) {
        std::string json =
            std::string(R"({"components": [{"type": "LegacyAnimation", "fields": {"clips": [)") + b.json + "]}}]}";
        try {
            ObjectTemplate::Parse(json, "templates/Bad.json");
            // This failure does not end the test, so the remaining fragments are still tried.
            ADD_FAILURE() << b.json;
        } catch (const FormatException& e) {
            // rfind with position 0 tests for a prefix: the message has to begin with the expected
            // text and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
}

} // namespace
