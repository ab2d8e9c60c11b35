/*
 * Holds the fields read from a login answer, which LoginHttpRequest copies into local state; a
 * refresh answer inherits them all.
 */
#pragma once

#include "framework/network/IHttpResponseData.h"

#include <cstdint>
#include <string>

namespace Kelvane::Scripts::Network {

// The authentication server's answer to a login: its tokens (credentials) and the player's profile.
struct LoginResponseData : IHttpResponseData {
    // These three constants are not listed in JsonMembers, so an answer cannot change them.
    static constexpr int OtpExpireTime = 180;
    static constexpr int ResendableTime = 10;
    static constexpr int TimeRemain = 10;

    // LoginHttpRequest treats an empty token as a failed login.
    std::string JwtToken;
    std::string RefreshToken;
    int64_t ExpirationTime = 0;
    std::string WalletAddress;
    std::string Email;
    std::string Fullname;
    std::string Picture;

    // A new field must be added here too, or it keeps its initial value.
    template <class M> static void JsonMembers(M& m)
    {
        m.Member("JwtToken", &LoginResponseData::JwtToken)
            .Member("RefreshToken", &LoginResponseData::RefreshToken)
            .Member("ExpirationTime", &LoginResponseData::ExpirationTime)
            .Member("WalletAddress", &LoginResponseData::WalletAddress)
            .Member("Email", &LoginResponseData::Email)
            .Member("Fullname", &LoginResponseData::Fullname)
            .Member("Picture", &LoginResponseData::Picture);
    }
};

} // namespace Kelvane::Scripts::Network
