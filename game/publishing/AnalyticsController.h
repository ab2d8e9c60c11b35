#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/sdk/IAnalyticsSdk.h"

#include <cstdint>
#include <memory>
#include <string_view>

// A thin wrapper over the analytics SDK's event logging: events without a parameter or with one typed
// parameter. A component of the publishing root's template (QuenbyStudio_Lib::analytics); the SDK comes with
// its injection, and an event asked for before it is dropped with a warning. Main thread only.
class AnalyticsController : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::IAnalyticsSdk>;

    AnalyticsController() = default;
    AnalyticsController(const AnalyticsController&) = default;

    void Init(std::shared_ptr<Engine::IAnalyticsSdk> analyticsSdk);

    void LogEvent(std::string_view sEvent);
    void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName, int parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);

    // "btn_" + the active scene's name + "_" + nameBtn.
    void LogButtonGame(std::string_view nameBtn);
    // "Scene_" + sceneName.
    void LogSceneGame(std::string_view sceneName);

private:
    Engine::IAnalyticsSdk* Sdk(std::string_view eventName) const;

    std::shared_ptr<Engine::IAnalyticsSdk> sdk;
};
