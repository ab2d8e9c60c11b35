/*
 * Checks the engine's base services: logging, exceptions, time, random numbers, lifetime tokens
 * and colour texts. Log, Time and Random are reached through static calls, so a test first puts in
 * place what it relies on, such as a capture before the first message or a seed before the first
 * draw. Frame lengths are passed in by hand and clocks can be faked, which lets most time checks
 * compare exact values without waiting.
 */
#include "engine/core/ColorUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace Engine;

TEST(Log, CaptureSeesEveryChannelInOrderFromAnyThread)
{
    LogCapture capture;
    Log::Message("one");
    Log::Warning("two");
    // Joined at once, so "three" is logged before "four" and the order of entries is fixed.
    std::thread([] { Log::Error("three"); }).join();
    Log::Exception(InvalidOperationException("four"));

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Message);
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[3].type, LogType::Exception);
    EXPECT_EQ(entries[3].text, "InvalidOperationException: four");
}

TEST(Log, NestedExceptionNamesItsCause)
{
    LogCapture capture;
    try {
        try {
            throw FormatException("bad cell");
        } catch (...) {
            // Has to be called inside the handler: it takes the exception being handled as the
            // cause of the new one.
            std::throw_with_nested(InvalidOperationException("table failed"));
        }
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
    ASSERT_EQ(capture.Lines(LogType::Exception).size(), 1u);
    EXPECT_NE(capture.Lines(LogType::Exception)[0].find("FormatException: bad cell"), std::string::npos);
}

TEST(Exceptions, OutOfRangeNamesItsParameter)
{
    ArgumentOutOfRangeException e("logLevel");
    EXPECT_EQ(e.ParamName(), "logLevel");
    EXPECT_NE(std::string(e.what()).find("'logLevel'"), std::string::npos);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(DescribeException(e).rfind("ArgumentOutOfRangeException: ", 0), 0u);
}

TEST(Time, ScaledAndUnscaledAdvanceApartAndFixedStepReportsStepLength)
{
    Time::SetTimeScale(0.5);
    Time::BeginFrame(0.1);
    // Two frames of 0.1 s at half speed: unscaled time is 0.2, game time 0.1, and the last scaled
    // step 0.05.
    Time::BeginFrame(0.1);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 0.2);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.1);
    EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0.05);
    // Between Enter and Leave the delta is the fixed step's length; leaving brings back the
    // frame's own 0.1.
    Time::EnterFixedStep();
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), Time::FixedDeltaTime);
    Time::LeaveFixedStep();
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.1);
    EXPECT_THROW(Time::SetTimeScale(-1), ArgumentOutOfRangeException);
}

TEST(Time, StallIsClampedAndFakeWallClockAdvances)
{
    Time::BeginFrame(10.0);
    // A ten-second frame is reported as the maximum step, so game code doesn't see the whole
    // stall.
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime);

    auto start = Time::WallClock::time_point(std::chrono::seconds(1'700'000'000));
    Time::SetFakeUtcNow(start);
    Time::AdvanceFakeUtcNow(std::chrono::hours(30));
    EXPECT_EQ(Time::UtcNow() - start, std::chrono::hours(30));
    auto local = Time::LocalNow();
    // The offset is asked for the same instant, because it can change over the year in zones with
    // summer time.
    EXPECT_EQ(local.time_since_epoch() - Time::UtcNow().time_since_epoch(),
              std::chrono::seconds(Time::UtcOffsetSeconds(Time::UtcNow())));
}

TEST(Time, RealtimeMovesBetweenFramesAndCanBeFaked)
{
    const double before = Time::RealtimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // sleep_for may sleep longer but not shorter, so only a lower bound is checked.
    EXPECT_GE(Time::RealtimeSinceStartup() - before, 0.005) << "no frame ran, yet real time went on";

    Time::SetFakeRealtime(2.0);
    Time::AdvanceFakeRealtime(0.5);
    Time::BeginFrame(0.25);
    Time::Reset();
    // 2.0 + 0.5 is exact in binary, so plain equality works; the 0.25 s frame adds nothing.
    EXPECT_EQ(Time::RealtimeSinceStartup(), 2.5) << "frames and a reset leave real time alone";
    Time::SetFakeRealtime(std::nullopt);
    EXPECT_GE(Time::RealtimeSinceStartup(), before);
}

TEST(Random, SeededSequencesRepeatAndStayInRange)
{
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    float f = Random::Value();
    Random::InitState(42);
    // Drawn in the same order as after the first seeding, an int and then a float; another order
    // would give other values.
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Value(), f);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is excluded for ints, giving 2 to 5, while Value() may return both 0 and
        // 1.
        int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        float x = Random::Value();
        ASSERT_GE(x, 0.0f);
        ASSERT_LE(x, 1.0f);
    }
    // An empty range gives back its bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Lifetime, TokensEndWithTheirOwnerAndEmptyTokensNever)
{
    LifetimeToken kept;
    LifetimeToken unowned;
    {
        Lifetime owner;
        kept = owner.Token();
        EXPECT_TRUE(kept.IsAlive());
        // End closes the tokens handed out so far, but not the owner: the token taken next is
        // alive until the owner is destroyed.
        owner.End();
        EXPECT_FALSE(kept.IsAlive());
        kept = owner.Token();
        EXPECT_TRUE(kept.IsAlive());
    }
    EXPECT_TRUE(kept.IsEnded());
    EXPECT_TRUE(unowned.IsAlive());
}

// Three, four, six or eight hex digits after the # are accepted. The short forms double each
// digit, so F80 means FF8800; other lengths, a missing #, other letters and surrounding spaces
// give no colour.
TEST(ColorUtility, HtmlColourTextsInTheirFourFormsAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<Color> color;
    } cases[] = {
        {"#FF7A2F", Color::FromBytes(0xFF, 0x7A, 0x2F)},
        {"#ff7a2f80", Color::FromBytes(0xFF, 0x7A, 0x2F, 0x80)},
        {"#F80", Color::FromBytes(0xFF, 0x88, 0x00)},
        {"#f808", Color::FromBytes(0xFF, 0x88, 0x00, 0x88)},
        {"#000000", Color::Black()},
        {"FF7A2F", std::nullopt},
        {"#", std::nullopt},
        {"#F", std::nullopt},
        {"#FF7A2", std::nullopt},
        {"#FF7A2F8", std::nullopt},
        {"#FF7A2F800", std::nullopt},
        {"#GG7A2F", std::nullopt},
        {" #FF7A2F", std::nullopt},
        {"#FF7A2F ", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorUtility::ParseHtmlString(c.text), c.color) << c.text;
    }

    Color kept = Color::White();
    // Five digits fit none of the forms. The target was set to white beforehand so that a partial
    // write would show.
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#12345", kept));
    EXPECT_EQ(kept, Color::White()) << "a failed parse leaves the colour";
    EXPECT_TRUE(ColorUtility::TryParseHtmlString("#123456", kept));
    EXPECT_EQ(kept, Color::FromBytes(0x12, 0x34, 0x56));
}
