/*
 * Serves configuration values in two steps: a fetch reads the values file into a waiting map, and
 * ActivateAsync moves that map into the one GetValue searches, so fetched values stay unseen until
 * then. FetchAsync hands a completion source to RunFetch, which waits out the delay and lets
 * Finish set the status, write the journal line and settle the awaiters. ConfigValue keeps a value
 * as text and converts it when asked.
 */
#include "engine/sdk/LocalRemoteConfigSdk.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

using ValueMap = std::map<std::string, std::string, std::less<>>;

// The values file as text values; nullopt (after one log line naming the file) when it cannot be used.
std::optional<ValueMap> ReadValuesFile(const std::string& path)
{
    if (path.empty()) {
        Log::Warning("[RemoteConfig] No values file is set; the fetch fails");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Warning("[RemoteConfig] The values file " + path + " is missing; the fetch fails");
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("[RemoteConfig] The values file " + path + " is not a JSON object of values; the fetch fails");
        return std::nullopt;
    }
    ValueMap values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            // dump() gives the JSON text, so true is stored as "true" and 2.5 as "2.5", ready for
            // the conversions of ConfigValue.
            values[key] = value.dump();
        } else {
            Log::Warning("[RemoteConfig] " + path + ": \"" + key +
                         "\" is not a bool, a number or a text; the key is left out");
        }
    }
    return values;
}

const char* OutcomeName(RemoteFetchOutcome outcome)
{
    switch (outcome) {
    case RemoteFetchOutcome::Success:
        return "success";
    case RemoteFetchOutcome::Failure:
        return "failure";
    case RemoteFetchOutcome::Pending:
        return "pending";
    case RemoteFetchOutcome::Canceled:
        return "canceled";
    case RemoteFetchOutcome::UnknownStatus:
        return "unknownStatus";
    }
    return "unknown";
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

} // namespace

bool ConfigValue::BooleanValue() const
{
    std::string lower = Lower(StringValue);
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on" || lower == "t" || lower == "y";
}

double ConfigValue::DoubleValue() const
{
    double value = 0;
    const char* begin = StringValue.data();
    const char* end = begin + StringValue.size();
    auto [ptr, error] = std::from_chars(begin, end, value);
    // The whole text must be a number: "12px" stops at the p, short of the end, and gives 0.
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || ptr != end || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

int64_t ConfigValue::LongValue() const
{
    double value = DoubleValue();
    // The bounds lie just inside the int64_t range of about 9.22e18, beyond which the cast is
    // undefined. Within them the fraction is cut off: 2.9 gives 2 and -2.9 gives -2.
    if (value >= 9.2e18 || value <= -9.2e18) {
        return 0;
    }
    return static_cast<int64_t>(value);
}

LocalRemoteConfigSdk::LocalRemoteConfigSdk(RemoteConfigSettings settings)
    : LocalRemoteConfigSdk(std::move(settings), SdkJournal::PathFor(JournalName))
{
}

LocalRemoteConfigSdk::LocalRemoteConfigSdk(RemoteConfigSettings settings, std::string journalPath)
    : settings(std::move(settings)), journal(std::move(journalPath))
{
}

Task<void> LocalRemoteConfigSdk::FetchAsync(double cacheExpirationSeconds)
{
    journal.Write({{"call", "FetchAsync"}, {"cacheExpiration", cacheExpirationSeconds}});
    // With an expiration of 3600, a success 600 seconds ago completes the call at once, with no
    // FetchEnded line; an expiration of 0 fetches regardless.
    if (cacheExpirationSeconds > 0 && lastSuccess &&
        std::chrono::duration<double>(Time::UtcNow() - *lastSuccess).count() < cacheExpirationSeconds) {
        return CompletedTask();
    }
    CompletionSource<void> source;
    // The task is taken before the source is moved into RunFetch, because the moved-from source
    // can no longer supply it.
    Task<void> fetch = source.Task();
    RunFetch(std::move(source), settings.fetchDelay, settings.fetchOutcome).Forget();
    return fetch;
}

// The fetch in flight owns its completion source, so the service going (which ends this task) cancels the
// awaiters.
Task<void> LocalRemoteConfigSdk::RunFetch(CompletionSource<void> source, double delay, RemoteFetchOutcome outcome)
{
    co_await BindLifetime(lifetime.Token());
    co_await Delay(std::max(0.0, delay), DelayType::Unscaled);
    Finish(outcome, source);
}

void LocalRemoteConfigSdk::Finish(RemoteFetchOutcome outcome, CompletionSource<void>& source)
{
    int keys = 0;
    switch (outcome) {
    case RemoteFetchOutcome::Success:
        // An unusable file turns the success into a failure through the fallthrough; values
        // fetched earlier and the time of the last success are kept.
        if (auto values = ReadValuesFile(settings.valuesFile)) {
            keys = static_cast<int>(values->size());
            fetched = std::move(values);
            status = LastFetchStatus::Success;
            lastSuccess = Time::UtcNow();
            break;
        }
        [[fallthrough]];
    case RemoteFetchOutcome::Failure:
        status = LastFetchStatus::Failure;
        break;
    case RemoteFetchOutcome::Pending:
        status = LastFetchStatus::Pending;
        break;
    case RemoteFetchOutcome::Canceled:
        break;
    case RemoteFetchOutcome::UnknownStatus:
        status = static_cast<LastFetchStatus>(3);
        break;
    }
    journal.Write({{"call", "FetchEnded"},
                   {"outcome", OutcomeName(outcome)},
                   {"status", static_cast<int>(status)},
                   {"keys", keys}});
    // The outcome is tested before the status, because a canceled fetch leaves the status of an
    // earlier one in place: after a failed fetch, the next test would throw instead of canceling.
    if (outcome == RemoteFetchOutcome::Canceled) {
        source.TrySetCanceled();
    } else if (status == LastFetchStatus::Failure) {
        source.TrySetException(std::make_exception_ptr(FetchFailedException("The remote configuration fetch failed")));
    } else {
        source.TrySetResult();
    }
}

Task<bool> LocalRemoteConfigSdk::ActivateAsync()
{
    journal.Write({{"call", "ActivateAsync"}});
    return RunActivate();
}

Task<bool> LocalRemoteConfigSdk::RunActivate()
{
    co_await BindLifetime(lifetime.Token());
    co_await NextFrame();
    // The test comes after the wait, so a fetch that ends in the meantime is still picked up.
    // Activating twice without a new fetch returns false the second time and leaves the active
    // values alone.
    if (!fetched) {
        co_return false;
    }
    active = std::move(*fetched);
    // Moving the map out leaves the optional engaged; without the reset the next activation would
    // replace the active values with a moved-from map.
    fetched.reset();
    co_return true;
}

ConfigValue LocalRemoteConfigSdk::GetValue(std::string_view key) const
{
    auto it = active.find(key);
    if (it == active.end()) {
        return {};
    }
    return {it->second, ValueSource::RemoteValue};
}

} // namespace Engine
