/*
 * Passes events to the analytics SDK through one lookup, Sdk, which warns and returns null until
 * Init has supplied the SDK. The LogEvent overloads differ in the type of the parameter value, and
 * the button and scene helpers build a name and use the overload without a parameter, so the same
 * null test covers them.
 */
#include "game/publishing/AnalyticsController.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <string>

void AnalyticsController::Init(std::shared_ptr<Engine::IAnalyticsSdk> analyticsSdk)
{
    sdk = std::move(analyticsSdk);
}

Engine::IAnalyticsSdk* AnalyticsController::Sdk(std::string_view eventName) const
{
    if (sdk == nullptr) {
        Engine::Log::Warning("[Analytics] \"" + std::string(eventName) +
                             "\" before the analytics SDK was set; dropped");
    }
    // The pointer is borrowed: the member keeps ownership, and callers use it at once without
    // storing it.
    return sdk.get();
}

void AnalyticsController::LogEvent(std::string_view sEvent)
{
    if (auto* s = Sdk(sEvent)) {
        s->LogEvent(sEvent);
    }
}

void AnalyticsController::LogEvent(std::string_view name, std::string_view parameterName, double parameterValue)
{
    if (auto* s = Sdk(name)) {
        s->LogEvent(name, parameterName, parameterValue);
    }
}

void AnalyticsController::LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue)
{
    if (auto* s = Sdk(name)) {
        s->LogEvent(name, parameterName, parameterValue);
    }
}

void AnalyticsController::LogEvent(std::string_view name, std::string_view parameterName, int parameterValue)
{
    if (auto* s = Sdk(name)) {
        s->LogEvent(name, parameterName, parameterValue);
    }
}

void AnalyticsController::LogEvent(std::string_view name, std::string_view parameterName,
                                   std::string_view parameterValue)
{
    if (auto* s = Sdk(name)) {
        s->LogEvent(name, parameterName, parameterValue);
    }
}

void AnalyticsController::LogButtonGame(std::string_view nameBtn)
{
    // In a scene named Home, "play" gives "btn_Home_play". The scene is read at the call, so log
    // before switching scenes.
    LogEvent("btn_" + Engine::SceneManager::GetActiveScene().Name() + "_" + std::string(nameBtn));
}

void AnalyticsController::LogSceneGame(std::string_view sceneName)
{
    LogEvent("Scene_" + std::string(sceneName));
}
