#pragma once

#include "engine/async/CompletionSource.h"
#include "engine/core/Lifetime.h"
#include "engine/sdk/IRemoteConfigSdk.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkStandInSettings.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace Engine {

// The remote-configuration service on the desktop: a fetch reads the values file that the settings name,
// `fetchDelay` real seconds later, and ends as `fetchOutcome` says (RemoteConfigSettings); activation, in the
// next frame, makes the fetched values the active ones; reads see the active values. Before the first fetch
// ends the status is Pending. Tests change the settings between fetches. Every call and its end is a line of the
// journal (by default <data folder>/sdk/remoteConfig.jsonl):
//   {"utc": ..., "frame": ..., "call": "FetchAsync", "cacheExpiration": 0}
//   {..., "call": "FetchEnded", "outcome": "success", "status": 0, "keys": 3}
// Fetches still running when the service goes are canceled. Main thread only.
class LocalRemoteConfigSdk : public IRemoteConfigSdk {
public:
    static constexpr const char* JournalName = "remoteConfig";

    explicit LocalRemoteConfigSdk(RemoteConfigSettings settings = {});
    LocalRemoteConfigSdk(RemoteConfigSettings settings, std::string journalPath);
    LocalRemoteConfigSdk(const LocalRemoteConfigSdk&) = delete;
    LocalRemoteConfigSdk& operator=(const LocalRemoteConfigSdk&) = delete;

    void Configure(RemoteConfigSettings value) { settings = std::move(value); }
    const RemoteConfigSettings& Settings() const { return settings; }

    Task<void> FetchAsync(double cacheExpirationSeconds) override;
    Task<bool> ActivateAsync() override;
    LastFetchStatus LastStatus() const override { return status; }
    ConfigValue GetValue(std::string_view key) const override;

    const std::map<std::string, std::string, std::less<>>& ActiveValues() const { return active; }

private:
    using ValueMap = std::map<std::string, std::string, std::less<>>;
    Task<void> RunFetch(CompletionSource<void> source, double delay, RemoteFetchOutcome outcome);
    Task<bool> RunActivate();
    void Finish(RemoteFetchOutcome outcome, CompletionSource<void>& source);

    RemoteConfigSettings settings;
    LastFetchStatus status = LastFetchStatus::Pending;
    std::optional<ValueMap> fetched;
    ValueMap active;
    std::optional<std::chrono::system_clock::time_point> lastSuccess;
    SdkJournal journal;
    Lifetime lifetime;
};

} // namespace Engine
