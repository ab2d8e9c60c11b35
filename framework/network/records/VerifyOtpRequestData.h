#pragma once

#include "framework/network/IHttpRequestData.h"

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// Logs in with a one-time code (a credential) sent to an address.
struct VerifyOtpRequestData : HttpRequestData<VerifyOtpRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"otp/verify"};

    std::optional<std::string> Email;
    std::optional<std::string> Code;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Email", &VerifyOtpRequestData::Email).Member("Code", &VerifyOtpRequestData::Code);
    }
};

} // namespace Kelvane::Scripts::Network
