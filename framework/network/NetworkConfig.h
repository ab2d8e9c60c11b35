#pragma once

#include <string>

namespace Kelvane::Scripts::Network {

// The network settings, one instance for the run. The time-outs are in seconds; tests shorten them.
struct NetworkConfig {
    // Nothing reads it.
    std::string HttpServerUri = "https://localhost";
    double HttpRequestTimeout = 10;
    double DownloadRequestTimeout = 600;
    // Nothing reads it.
    std::string BattleWebsocketUri;
};

} // namespace Kelvane::Scripts::Network
