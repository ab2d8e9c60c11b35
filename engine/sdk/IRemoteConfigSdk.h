#pragma once

#include "engine/async/Task.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The status of the last fetch, with the SDK's numbering. A stand-in scripted to report an unknown status
// gives a value outside these three.
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

// Where a value came from: nothing set it (the service's own default), a fetch set it, or defaults
// registered in the program (never, in this game).
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// One configuration value. Values travel as text: a bool reads "true"/"1"/"yes"/"on" as true (any case), a
// number reads the text as a decimal number, 0 when it is not one. A value no fetch set reads false and 0.
struct ConfigValue {
    std::string StringValue;
    ValueSource Source = ValueSource::StaticValue;

    bool BooleanValue() const;
    double DoubleValue() const;
    int64_t LongValue() const;
};

// The analytics SDK's remote-configuration service as the game drives it: a fetch with a cache age, the status
// of the last fetch, activation of the fetched values, and typed reads by key. LocalRemoteConfigSdk stands in
// for it on the desktop and in tests. Main thread only; the tasks complete on the main thread.
class IRemoteConfigSdk {
public:
    virtual ~IRemoteConfigSdk() = default;

    // Fetches unless a fetch succeeded less than `cacheExpirationSeconds` ago (0: always fetch). The task fails
    // when the fetch does, and may be canceled.
    virtual Task<void> FetchAsync(double cacheExpirationSeconds) = 0;
    // Makes the last fetched values the active ones; true when there were fetched values to activate.
    virtual Task<bool> ActivateAsync() = 0;
    virtual LastFetchStatus LastStatus() const = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

ENGINE_DECLARE_EXCEPTION(FetchFailedException, Exception);

} // namespace Engine
