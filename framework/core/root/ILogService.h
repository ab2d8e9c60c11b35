#pragma once

#include "engine/core/Math.h"
#include "framework/core/root/LogLevel.h"

#include <exception>
#include <optional>
#include <string_view>

namespace Kelvane::Scripts {

// The logging service that framework services and presenters are given.
class ILogService {
public:
    virtual ~ILogService() = default;

    // Writes `logContent` at `logLevel`; EXCEPTION-level text is dropped (exceptions go through Exception).
    virtual void Log(std::string_view logContent, LogLevel logLevel = LogLevel::LOG) = 0;
    // Writes "<color=#RRGGBB>text</color>" as a message; white when no colour is given, alpha unused.
    virtual void LogWithColor(std::string_view logContent, std::optional<Engine::Color> c = std::nullopt) = 0;
    virtual void Warning(std::string_view logContent) = 0;
    virtual void Error(std::string_view logContent) = 0;
    virtual void Exception(const std::exception& exception) = 0;
    // Writes `message` as an error, then the exception.
    virtual void Exception(const std::exception& exception, std::string_view message) = 0;
};

} // namespace Kelvane::Scripts
