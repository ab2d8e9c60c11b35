#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A canvas group and a slider as the UI shapes them: alpha and value accessors only.
class FakeGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    float alpha = 1;
};

class FakeSlider : public Component {
public:
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
    float value = 0;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        Tweens::KillAll();
        FrameLoop::Main().Reset();
    }
    void TearDown() override
    {
        Tweens::KillAll();
        SceneManager::Reset();
        Time::SetTimeScale(1);
    }
    static void Frames(int n, double dt = 0.1) { FrameLoop::Main().RunFrames(n, dt); }
    static float Angle(const Transform& t) { return t.LocalEulerAngles().z; }
};

// Records the callbacks of a tween in order.
struct Journal {
    std::vector<std::string> lines;
    int updates = 0;
    void Attach(Tween& t)
    {
        t.OnUpdate([this] { ++updates; }).OnComplete([this] { lines.push_back("complete"); }).OnKill([this] {
            lines.push_back("kill");
        });
    }
};

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValue)
{
    // Ends that float arithmetic would miss by an ulp if the last step were start + change * 1.
    const Vector3 from(0.1f, 0.2f, 0.3f);
    const Vector3 to(0.7f, -1.3f, 2.9f);
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        GameObject& go = GameObject::Create("Mover");
        go.transform().SetLocalPosition(from);
        Tween t = Tweens::LocalMove(go.transform(), to, 1.0f / 3.0f).SetEase(ease);
        Journal journal;
        journal.Attach(t);
        Frames(25, 1.0 / 60.0);
        EXPECT_EQ(go.transform().LocalPosition(), to);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"complete", "kill"}));
        EXPECT_EQ(journal.updates, 20) << "one update a frame, the last one on the end value";
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1), 1);
        DestroyImmediate(&go);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ProgressFollowsTheEaseAndTheDelayTakesTheStartValueLate)
{
    GameObject& go = GameObject::Create("Mover");
    Tween linear = Tweens::LocalMoveX(go.transform(), 10, 1).SetEase(Ease::Linear);
    Tween defaulted = Tweens::Scale(go.transform(), 3, 1); // OutQuad unless set
    Frames(5);
    EXPECT_NEAR(go.transform().LocalPosition().x, 5, 1e-4);
    EXPECT_NEAR(go.transform().LocalScale().x, 1 + 2 * 0.75f, 1e-4);

    // A delayed tween reads its start value when the delay is over, not when it is made.
    FakeSlider& slider = go.AddComponent<FakeSlider>();
    Tween delayed = Tweens::Value(slider, 1, 1).SetDelay(0.5).SetEase(Ease::Linear);
    Frames(2);
    slider.value = 0.5f;
    Frames(3); // delay over at 0.5 s, then 0 s into the tween
    EXPECT_NEAR(slider.value, 0.5f, 1e-4);
    Frames(5);
    EXPECT_NEAR(slider.value, 0.75f, 1e-4);
    Frames(5);
    EXPECT_EQ(slider.value, 1.0f);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutAnotherCallback)
{
    GameObject& go = GameObject::Create("Button");
    Transform& cap = GameObject::Create("Cap", &go.transform()).transform();
    Tween move = Tweens::LocalMoveY(cap, 2, 1);
    Journal journal;
    journal.Attach(move);

    // A getter/setter tween tied to a component that owns the value.
    FakeSlider& owner = go.AddComponent<FakeSlider>();
    int sets = 0;
    Tween value = Tweens::To<float>(
        owner, [&owner] { return owner.value; },
        [&](float v) {
            owner.value = v;
            ++sets;
        },
        5, 1);
    value.OnComplete([&] { ADD_FAILURE() << "the owner is gone"; });

    Frames(3);
    EXPECT_EQ(journal.updates, 3);
    EXPECT_EQ(sets, 3);
    Destroy(go); // reads as destroyed at once, freed at the end of the frame
    Frames(20);
    EXPECT_EQ(journal.updates, 3);
    EXPECT_TRUE(journal.lines.empty()) << "neither OnComplete nor OnKill runs for a dead target";
    EXPECT_EQ(sets, 3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    move.Kill(true); // a late kill through a kept handle touches nothing either
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement)
{
    struct Case {
        LoopType type;
        int loops;
        float at15; // value 1.5 s in (loops of 1 s, 0 -> 10, linear)
        float at25;
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 5, 5, 10},
        {LoopType::Yoyo, 3, 5, 5, 10},
        {LoopType::Yoyo, 2, 5, 5, 0}, // an even yoyo ends back on its start
        {LoopType::Incremental, 3, 15, 25, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        float x = 0;
        int completes = 0;
        Tween t = Tweens::To<float>(
                      LifetimeToken(), [&] { return x; }, [&](float v) { x = v; }, 10, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completes; });
        Frames(15);
        EXPECT_NEAR(x, c.at15, 1e-3);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Frames(10);
        if (c.loops > 2) {
            EXPECT_NEAR(x, c.at25, 1e-3);
        }
        Frames(10);
        EXPECT_EQ(x, c.end);
        EXPECT_EQ(completes, 1);
    }
    // Yoyo's way back mirrors the ease: 0.25 s into the second pass of an InQuad tween is
    // the value 0.75 s into the first.
    float y = 0;
    Tweens::To<float>(
        LifetimeToken(), [&] { return y; }, [&](float v) { y = v; }, 1, 1)
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    Frames(12);
    EXPECT_NEAR(y, 0.8f * 0.8f, 1e-4);
}

TEST_F(TweenTest, ARelativeFullTurnSpinsWithoutEndInEveryMode)
{
    // The spinner: a relative 360 degree turn in 2 s, endless, each turn going on from the last.
    for (RotateMode mode : {RotateMode::Fast, RotateMode::FastBeyond360}) {
        GameObject& spinner = GameObject::Create("Spinner");
        spinner.transform().SetLocalEulerAngles({0, 0, 30});
        int completes = 0;
        Tween spin = Tweens::LocalRotate(spinner.transform(), {0, 0, 360}, 2, mode)
                         .SetRelative()
                         .SetEase(Ease::Linear)
                         .SetLoops(-1, LoopType::Incremental)
                         .OnComplete([&] { ++completes; });
        Frames(5); // a quarter turn
        EXPECT_NEAR(Angle(spinner.transform()), 120, 1e-2);
        Frames(10);
        EXPECT_NEAR(Angle(spinner.transform()), 300, 1e-2);
        // Ten thousand turns later it still turns by the same steps.
        Frames(100000, 0.2);
        EXPECT_NEAR(Angle(spinner.transform()), 300, 0.05);
        Frames(1, 0.2);
        EXPECT_NEAR(Angle(spinner.transform()), 336, 0.05);
        EXPECT_TRUE(spin.IsPlaying());
        EXPECT_EQ(completes, 0);
        spin.Kill();
        DestroyImmediate(&spinner);
    }

    // An absolute target in Fast mode takes the short way across 0.
    GameObject& lever = GameObject::Create("Lever");
    lever.transform().SetLocalEulerAngles({0, 0, 350});
    Tweens::LocalRotate(lever.transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(std::fmod(Angle(lever.transform()) + 360, 360), 0, 1e-2);
    Frames(5);
    EXPECT_NEAR(Angle(lever.transform()), 10, 1e-3);
}

TEST_F(TweenTest, AFloatTweenThroughGetterAndSetterReportsEveryUpdate)
{
    // The win popup's count-up: 1 s from the balance to balance + reward, the text follows each update.
    float balance = 120;
    std::string text;
    std::vector<int> shown;
    Tween count = Tweens::To<float>(
                      LifetimeToken(), [&] { return balance; }, [&](float v) { balance = v; }, 120 + 35, 1)
                      .OnUpdate([&] {
                          text = std::to_string(static_cast<int>(balance));
                          shown.push_back(static_cast<int>(balance));
                      });
    FrameLoop::Main().RunFrames(70, 1.0 / 60.0);
    EXPECT_EQ(text, "155");
    EXPECT_EQ(balance, 155.0f);
    ASSERT_EQ(shown.size(), 60u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.front(), 120);
    EXPECT_TRUE(count.IsComplete());
}

TEST_F(TweenTest, KillPauseAndUnscaledTime)
{
    float a = 0;
    float b = 0;
    Journal ja;
    Journal jb;
    Tween ta = Tweens::To<float>(
        LifetimeToken(), [&] { return a; }, [&](float v) { a = v; }, 1, 1);
    Tween tb = Tweens::To<float>(
        LifetimeToken(), [&] { return b; }, [&](float v) { b = v; }, 1, 1);
    ja.Attach(ta);
    jb.Attach(tb);
    Frames(3);
    ta.Kill(true);
    tb.Kill();
    EXPECT_EQ(a, 1.0f) << "a completing kill jumps to the end";
    EXPECT_LT(b, 1.0f);
    EXPECT_EQ(ja.lines, (std::vector<std::string>{"complete", "kill"}));
    EXPECT_EQ(jb.lines, (std::vector<std::string>{"kill"}));
    ta.Kill(true); // a second kill does nothing
    EXPECT_EQ(ja.lines.size(), 2u);

    // Paused tweens hold; unscaled ones run while game time stands still.
    float scaled = 0;
    float unscaled = 0;
    float paused = 0;
    Tweens::To<float>(
        LifetimeToken(), [&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1)
        .SetEase(Ease::Linear);
    Tweens::To<float>(
        LifetimeToken(), [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tween p = Tweens::To<float>(
                  LifetimeToken(), [&] { return paused; }, [&](float v) { paused = v; }, 1, 1)
                  .SetEase(Ease::Linear)
                  .Pause();
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-4);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(paused, 0.0f);
    p.Play();
    Frames(2);
    EXPECT_NEAR(paused, 0.2f, 1e-4);
}

TEST_F(TweenTest, FadesDriveOnlyTheAlphaOfGroupsAndSpriteRenderers)
{
    GameObject& go = GameObject::Create("View");
    FakeGroup& group = go.AddComponent<FakeGroup>();
    SpriteRenderer& sprite = go.AddComponent<SpriteRenderer>();
    sprite.SetColor({0.2f, 0.4f, 0.6f, 1});
    Tweens::Fade(group, 0, 0.5f);
    Tween spriteFade = Tweens::Fade(sprite, 0.25f, 0.5f);
    Frames(6);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(sprite.GetColor(), Color(0.2f, 0.4f, 0.6f, 0.25f));

    // The UI's own canvas groups, images and sliders take the same tweens.
    GameObject& panel = GameObject::Create("Panel");
    auto& canvasGroup = panel.AddComponent<CanvasGroup>();
    auto& image = panel.AddComponent<UIImage>();
    auto& slider = panel.AddComponent<Slider>();
    Tweens::Fade(canvasGroup, 0.2f, 0.5f);
    Tweens::Fade(image, 0.4f, 0.5f);
    Tweens::Value(slider, 1, 0.5f); // the loading bar's tween, which must end exactly full
    Frames(6);
    EXPECT_EQ(canvasGroup.Alpha(), 0.2f);
    EXPECT_EQ(image.GetColor().a, 0.4f);
    EXPECT_EQ(slider.Value(), slider.MaxValue());

    // Killing by object reaches the tweens on its components.
    Tweens::Fade(group, 1, 1);
    Tweens::Fade(sprite, 1, 1);
    Tweens::LocalMove(go.transform(), {1, 1, 0}, 1);
    EXPECT_EQ(Tweens::Kill(go), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AFailingSetterIsLoggedOnceAndEndsTheTween)
{
    LogCapture log;
    int calls = 0;
    bool killed = false;
    Tween t = Tweens::To<float>(
                  LifetimeToken(), [] { return 0.0f; },
                  [&](float) {
                      ++calls;
                      throw InvalidOperationException("setter broke");
                  },
                  1, 1)
                  .OnKill([&] { killed = true; });
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("setter broke"), 1u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(killed) << "a broken tween ends quietly";
}

TEST_F(TweenTest, AwaitingATweenResumesWhenItEnds)
{
    GameObject& go = GameObject::Create("Popup");
    std::vector<std::string> steps;
    auto routine = [&](Tween tween) -> Task<void> {
        steps.push_back("start");
        co_await tween;
        steps.push_back(tween.IsComplete() ? "completed" : "killed");
    };
    Task<void> done = routine(Tweens::Scale(go.transform(), 2, 0.3f));
    Frames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    Frames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "completed"}));
    EXPECT_TRUE(done.IsSucceeded());

    Tween long_ = Tweens::Scale(go.transform(), 1, 10);
    Task<void> killed = routine(long_);
    long_.Kill();
    Frames(1);
    EXPECT_EQ(steps.back(), "killed");
    EXPECT_TRUE(killed.IsSucceeded());
}

} // namespace
