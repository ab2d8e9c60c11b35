#pragma once

#include "framework/network/IHttpResponseData.h"

#include <string>

namespace Kelvane::Scripts::Network {

// Where the table archive is and its MD5 (upper-case hexadecimal).
struct GetBlueprintResponseData : IHttpResponseData {
    std::string Url;
    std::string Hash;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Url", &GetBlueprintResponseData::Url).Member("Hash", &GetBlueprintResponseData::Hash);
    }
};

} // namespace Kelvane::Scripts::Network
