#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Kelvane::Scripts::LocalData {

// The game server's tokens. `RefreshToken` and `JwtToken` are credentials: stored in full, masked in every
// logged copy of the record.
struct ServerToken {
    std::optional<std::string> RefreshToken;
    int64_t ExpirationTime = 0;
    std::optional<std::string> JwtToken;
    std::optional<std::string> WalletAddress;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("RefreshToken", &ServerToken::RefreshToken)
            .Member("ExpirationTime", &ServerToken::ExpirationTime)
            .Member("JwtToken", &ServerToken::JwtToken)
            .Member("WalletAddress", &ServerToken::WalletAddress);
    }
};

} // namespace Kelvane::Scripts::LocalData
