/*
 * Pins down how the log service turns calls into console entries: the channel for each level, the
 * markup around coloured text, and the pair of entries an exception with a message gives. Each
 * test makes its own service and reads the result from a LogCapture opened before the calls.
 */
#include "framework/core/root/LogService.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Kelvane::Scripts;
using Engine::LogType;

TEST(LogServiceTest, EachLevelGoesToItsConsoleChannelAndExceptionLevelTextIsDropped)
{
    LogService service;
    Engine::LogCapture log;
    service.Log("plain");
    service.Log("careful", LogLevel::WARNING);
    service.Error("broken");
    service.Warning("warned");
    service.Log("dropped", LogLevel::EXCEPTION);

    EXPECT_EQ(log.Lines(LogType::Message), (std::vector<std::string>{"plain"}));
    EXPECT_EQ(log.Lines(LogType::Warning), (std::vector<std::string>{"careful", "warned"}));
    EXPECT_EQ(log.Lines(LogType::Error), (std::vector<std::string>{"broken"}));
    EXPECT_FALSE(log.Contains("dropped"));
}

TEST(LogServiceTest, ALevelOutsideTheListIsOutOfRange)
{
    LogService service;
    // A cast can put numbers into the enum that name no level, so the service has to check the
    // value at run time.
    for (int level : {0, 5, -1}) {
        try {
            service.Log("text", static_cast<LogLevel>(level));
            FAIL() << "expected ArgumentOutOfRangeException for " << level;
        } catch (const Engine::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "logLevel");
            EXPECT_NE(std::string(e.what()).find("Actual value was " + std::to_string(level)), std::string::npos);
        }
    }
}

TEST(LogServiceTest, ColouredTextCarriesTheTruncatedLowBytesOfRedGreenAndBlue)
{
    struct Case {
        std::optional<Engine::Color> colour;
        const char* expected;
    };
    // Each channel is multiplied by 255, cut to an integer and reduced to its low byte, with no
    // rounding or clamping. 0.5 gives 127.5, so 7F; 1.2 gives 306, less 256 is 50, so 32; -0.5
    // gives -127, whose low byte is 129, so 81. No colour means white.
    const Case cases[] = {
        {std::nullopt, "<color=#FFFFFF>hello</color>"},
        {Engine::Color(1, 0.5f, 0), "<color=#FF7F00>hello</color>"},
        {Engine::Color(0, 0, 1, 0), "<color=#0000FF>hello</color>"}, // alpha unused
        {Engine::Color(1.2f, 0.999f, 0.001f), "<color=#32FE00>hello</color>"},
        {Engine::Color(-0.5f, 2.0f, 0), "<color=#81FE00>hello</color>"},
    };
    LogService service;
    for (const Case& c : cases) {
        // A new capture per case keeps each comparison to one line.
        Engine::LogCapture log;
        service.LogWithColor("hello", c.colour);
        EXPECT_EQ(log.Lines(LogType::Message), (std::vector<std::string>{c.expected}));
    }
}

TEST(LogServiceTest, AnExceptionWithAMessageWritesTheMessageAsAnErrorFirst)
{
    LogService service;
    Engine::LogCapture log;
    service.Exception(Engine::InvalidOperationException("bad state"), "while loading");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Error);
    EXPECT_EQ(entries[0].text, "while loading");
    EXPECT_EQ(entries[1].type, LogType::Exception);
    EXPECT_NE(entries[1].text.find("bad state"), std::string::npos);
}
