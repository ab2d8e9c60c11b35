/*
 * Turns each analytics event into one journal entry by copying its parameters into an ordered JSON
 * object.
 */
#include "engine/sdk/LocalAnalyticsSdk.h"

namespace Engine {

LocalAnalyticsSdk::LocalAnalyticsSdk() : LocalAnalyticsSdk(SdkJournal::PathFor(JournalName)) {}

LocalAnalyticsSdk::LocalAnalyticsSdk(std::string journalPath) : journal(std::move(journalPath)) {}

void LocalAnalyticsSdk::Log(const AnalyticsEvent& event)
{
    // Starts as an object, so an event without parameters writes {} and not null.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : event.parameters) {
        // The visitor stores each alternative under its own JSON type, so numbers stay numbers.
        std::visit([&](const auto& v) { parameters[p.name] = v; }, p.value);
    }
    journal.Write({{"call", "LogEvent"}, {"name", event.name}, {"parameters", std::move(parameters)}});
}

} // namespace Engine
