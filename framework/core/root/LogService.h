#pragma once

#include "engine/di/Inject.h"
#include "framework/core/root/ILogService.h"

#include <string>

namespace Kelvane::Scripts {

// The framework's log service: writes to the engine console by level. It holds no state.
class LogService : public ILogService {
public:
    // The container calls Init once, when it makes the service.
    using InjectInit = Engine::Inject<>;

    // Writes "--Init Log service!--".
    void Init();

    // ArgumentOutOfRangeException naming "logLevel" for a level outside LOG..EXCEPTION.
    void Log(std::string_view logContent, LogLevel logLevel = LogLevel::LOG) override;
    void LogWithColor(std::string_view logContent, std::optional<Engine::Color> c = std::nullopt) override;
    void Warning(std::string_view logContent) override;
    void Error(std::string_view logContent) override;
    void Exception(const std::exception& exception) override;
    void Exception(const std::exception& exception, std::string_view message) override;

    // The text LogWithColor writes: each of red, green and blue times 255, truncated and cut to its low byte.
    static std::string ColorText(std::string_view logContent, std::optional<Engine::Color> c);
};

} // namespace Kelvane::Scripts
