#pragma once

#include "framework/network/IHttpResponseData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Kelvane::Scripts::Network {

// An answer with its payload and the player's currencies; declared for servers that send it, not used by
// the client.
template <class T = void> struct WrappedHttpResponseData {
    T Data;
    std::map<std::string, int64_t> Currency;
};

template <> struct WrappedHttpResponseData<void> {
    std::shared_ptr<IHttpResponseData> Data;
    std::map<std::string, int64_t> Currency;
};

} // namespace Kelvane::Scripts::Network
