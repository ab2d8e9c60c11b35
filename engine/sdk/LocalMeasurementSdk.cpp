/*
 * Writes each measurement call straight to the journal and keeps no other state, so a call does
 * not depend on an earlier one and revenue tracked before InitSdk is journaled too.
 */
#include "engine/sdk/LocalMeasurementSdk.h"

namespace Engine {

LocalMeasurementSdk::LocalMeasurementSdk() : LocalMeasurementSdk(SdkJournal::PathFor(JournalName)) {}

LocalMeasurementSdk::LocalMeasurementSdk(std::string journalPath) : journal(std::move(journalPath)) {}

void LocalMeasurementSdk::InitSdk(const std::string& appToken)
{
    journal.Write({{"call", "InitSdk"}, {"hasAppToken", !appToken.empty()}});
}

void LocalMeasurementSdk::TrackAdRevenue(const AdRevenue& revenue)
{
    // The amount goes out as given, with no rounding or conversion.
    journal.Write({{"call", "TrackAdRevenue"},
                   {"source", revenue.source},
                   {"revenue", revenue.revenue},
                   {"currency", revenue.currency},
                   {"network", revenue.network},
                   {"adUnit", revenue.adUnit},
                   {"placement", revenue.placement}});
}

} // namespace Engine
