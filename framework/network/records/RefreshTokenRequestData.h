#pragma once

#include "framework/network/IHttpRequestData.h"

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// Trades the refresh token (a credential) for new tokens.
struct RefreshTokenRequestData : HttpRequestData<RefreshTokenRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"login/refresh"};

    std::optional<std::string> RefreshToken;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("RefreshToken", &RefreshTokenRequestData::RefreshToken);
    }
};

} // namespace Kelvane::Scripts::Network
