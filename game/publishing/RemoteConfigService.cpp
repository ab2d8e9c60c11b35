/*
 * Runs a fetch against the remote configuration SDK and copies the fetched values into plain
 * fields that the getters return. FetchData starts RunFetch without waiting; RunFetch awaits the
 * SDK and then Fetch, which branches on the SDK's last status and, on success, activates the
 * values before GetConfigValue reads them. isCompletedFetch is set for failed and pending fetches
 * too, so it does not tell whether the values are remote.
 */
#include "game/publishing/RemoteConfigService.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace Publishing {

namespace {

// A remote number as a whole number: truncated toward zero, kept inside the int range.
int Truncate(double value)
{
    // NaN and both infinities give 0; they do not reach the clamp below.
    if (!std::isfinite(value)) {
        return 0;
    }
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. For example, 45.9 gives 45, -2.7 gives -2 and 3e10 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The remote value of `key`, when a fetch set it.
std::optional<Engine::ConfigValue> RemoteValue(const Engine::IRemoteConfigSdk& sdk, std::string_view key)
{
    Engine::ConfigValue value = sdk.GetValue(key);
    // A value from another source, such as an SDK default, counts as absent, so it cannot
    // overwrite the service's own field.
    if (value.Source != Engine::ValueSource::RemoteValue) {
        return std::nullopt;
    }
    return value;
}

} // namespace

RemoteConfigService::RemoteConfigService(std::shared_ptr<Engine::IRemoteConfigSdk> remoteConfigSdk)
    : sdk(std::move(remoteConfigSdk))
{
    if (sdk == nullptr) {
        throw Engine::ArgumentNullException("remoteConfigSdk");
    }
}

void RemoteConfigService::FetchData()
{
    RunFetch(lifetime.Token()).Forget();
}

void RemoteConfigService::Init()
{
    FetchData();
}

Engine::Task<void> RemoteConfigService::RunFetch(Engine::LifetimeToken owner)
{
    co_await Engine::BindLifetime(owner);
    bool completed = true;
    try {
        co_await sdk->FetchAsync(0);
    } catch (const std::exception&) {
        // The flag carries the outcome out of the handler, where co_await is not allowed, so both
        // outcomes go on to Fetch.
        completed = false; // failed or canceled
    }
    Engine::Log::Message(completed ? "Completed fetch data" : "Failed fetch data");
    co_await Fetch();
}

Engine::Task<void> RemoteConfigService::Fetch()
{
    // Fetch is public and can be awaited without RunFetch, so it binds itself to the service's
    // lifetime.
    co_await Engine::BindLifetime(lifetime.Token());
    Engine::LastFetchStatus status = sdk->LastStatus();
    switch (status) {
    case Engine::LastFetchStatus::Success:
        co_await sdk->ActivateAsync();
        Engine::Log::Message("Fetch Success");
        // There is no suspension between setting the flag and reading the values, so other
        // main-thread code cannot run between the two steps.
        isCompletedFetch = true;
        GetConfigValue();
        co_return;
    case Engine::LastFetchStatus::Failure:
        isCompletedFetch = true;
        Engine::Log::Message("Fetch Failure");
        co_return;
    case Engine::LastFetchStatus::Pending:
        isCompletedFetch = true;
        Engine::Log::Message("Fetch Pending");
        co_return;
    }
    // Reached when the status matches none of the cases above; the flag is set first so that the
    // fetch still counts as ended.
    isCompletedFetch = true;
    throw Engine::ArgumentOutOfRangeException("LastFetchStatus", "The remote configuration's fetch status " +
                                                                     std::to_string(static_cast<int>(status)) +
                                                                     " is not known");
}

void RemoteConfigService::GetConfigValue()
{
    if (auto v = RemoteValue(*sdk, OpenAdOnOffKey)) {
        openAdOnOff = v->BooleanValue();
    }
    if (auto v = RemoteValue(*sdk, OfflinePlayOnOffKey)) {
        offlinePlayOnOff = v->BooleanValue();
    }
    if (auto v = RemoteValue(*sdk, InterAdCappingTimeKey)) {
        interAdCappingTime = Truncate(v->DoubleValue());
    }
    // A remote 3.8 is stored as 3; when the key has no remote value, the field keeps what it
    // holds, which is 2 at first.
    if (auto v = RemoteValue(*sdk, LevelShowRateKey)) {
        levelShowRate = Truncate(v->DoubleValue());
    }
    if (auto v = RemoteValue(*sdk, OpenAdCappingTimeKey)) {
        openAdCappingTime = Truncate(v->DoubleValue());
    }
    if (auto v = RemoteValue(*sdk, NotiCappingTimeKey)) {
        notiCappingTime = Truncate(v->DoubleValue());
    }
}

} // namespace Publishing
