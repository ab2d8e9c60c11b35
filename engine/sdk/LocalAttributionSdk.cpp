/*
 * Turns each attribution call into a journal line and keeps the listener given to InitSdk, which
 * StartSdk answers with a fixed organic result through the main-thread queue. InitSdk has to come
 * first for a report to be made.
 */
#include "engine/sdk/LocalAttributionSdk.h"

#include "engine/async/MainThread.h"

namespace Engine {

LocalAttributionSdk::LocalAttributionSdk() : LocalAttributionSdk(SdkJournal::PathFor(JournalName)) {}

LocalAttributionSdk::LocalAttributionSdk(std::string journalPath) : journal(std::move(journalPath)) {}

void LocalAttributionSdk::SetIsDebug(bool isDebug)
{
    journal.Write({{"call", "SetIsDebug"}, {"isDebug", isDebug}});
}

void LocalAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                  IAttributionConversionListener* conversionListener, LifetimeToken owner)
{
    listener = conversionListener;
    listenerLifetime = std::move(owner);
    journal.Write({{"call", "InitSdk"},
                   {"hasDevKey", !devKey.empty()},
                   {"hasAppId", !appId.empty()},
                   {"conversionListener", listener != nullptr}});
}

void LocalAttributionSdk::StartSdk()
{
    journal.Write({{"call", "StartSdk"}});
    if (listener == nullptr) {
        return;
    }
    // Two lifetimes are tested when the action runs: the SDK's own first, because the members read
    // through this are gone once it is destroyed, then that of the listener's owner, since the
    // pointer alone cannot tell.
    MainThread::Post([self = lifetime.Token(), this] {
        if (self.IsAlive() && listener != nullptr && listenerLifetime.IsAlive()) {
            listener->OnConversionDataSuccess(OrganicConversionData);
        }
    });
}

void LocalAttributionSdk::SendEvent(const std::string& eventName, const EventValues& eventValues)
{
    journal.Write({{"call", "SendEvent"}, {"eventName", eventName}, {"eventValues", eventValues}});
}

} // namespace Engine
