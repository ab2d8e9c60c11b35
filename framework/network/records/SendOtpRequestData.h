#pragma once

#include "framework/network/IHttpRequestData.h"

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// Asks for a one-time code sent to an address.
struct SendOtpRequestData : HttpRequestData<SendOtpRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"otp/send"};

    std::optional<std::string> Email;

    template <class M> static void JsonMembers(M& m) { m.Member("Email", &SendOtpRequestData::Email); }
};

} // namespace Kelvane::Scripts::Network
