#include "framework/core/root/LogService.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Kelvane::Scripts {

namespace {

// One channel as a byte: the value times 255 truncated to an integer, then its low byte. A value outside
// [0, 1] wraps (1.2 gives 306, written as 0x32); a value that is no number counts as 0.
unsigned ChannelByte(float channel)
{
    const float scaled = channel * 255.0f;
    if (!std::isfinite(scaled)) {
        return 0;
    }
    // Truncate, then keep the low 32 bits as the integer conversion would, without undefined behaviour.
    const double truncated = std::fmod(std::trunc(static_cast<double>(scaled)), 4294967296.0);
    return static_cast<unsigned>(static_cast<int64_t>(truncated) & 0xFF);
}

} // namespace

void LogService::Init()
{
    Log("--Init Log service!--", LogLevel::LOG);
}

void LogService::Log(std::string_view logContent, LogLevel logLevel)
{
    switch (logLevel) {
    case LogLevel::LOG:
        Engine::Log::Message(logContent);
        return;
    case LogLevel::WARNING:
        Engine::Log::Warning(logContent);
        return;
    case LogLevel::ERROR:
        Engine::Log::Error(logContent);
        return;
    case LogLevel::EXCEPTION:
        return;
    }
    throw Engine::ArgumentOutOfRangeException(
        "logLevel", fmt::format("Specified argument was out of the range of valid values. Actual value was {}.",
                                static_cast<int>(logLevel)));
}

std::string LogService::ColorText(std::string_view logContent, std::optional<Engine::Color> c)
{
    unsigned r = 255;
    unsigned g = 255;
    unsigned b = 255;
    if (c) {
        r = ChannelByte(c->r);
        g = ChannelByte(c->g);
        b = ChannelByte(c->b);
    }
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", r, g, b, logContent);
}

void LogService::LogWithColor(std::string_view logContent, std::optional<Engine::Color> c)
{
    Engine::Log::Message(ColorText(logContent, c));
}

void LogService::Warning(std::string_view logContent)
{
    Log(logContent, LogLevel::WARNING);
}

void LogService::Error(std::string_view logContent)
{
    Log(logContent, LogLevel::ERROR);
}

void LogService::Exception(const std::exception& exception)
{
    Engine::Log::Exception(exception);
}

void LogService::Exception(const std::exception& exception, std::string_view message)
{
    Engine::Log::Error(message);
    Engine::Log::Exception(exception);
}

} // namespace Kelvane::Scripts
