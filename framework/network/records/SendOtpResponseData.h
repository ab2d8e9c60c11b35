/*
 * Carries the answer to a request for a one-time code; SendOTPRequest takes it as a success
 * without reading either field.
 */
#pragma once

#include "framework/network/IHttpResponseData.h"

#include <cstdint>
#include <string>

namespace Kelvane::Scripts::Network {

struct SendOtpResponseData : IHttpResponseData {
    int32_t Status = 0;
    std::string Code;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Status", &SendOtpResponseData::Status).Member("Code", &SendOtpResponseData::Code);
    }
};

} // namespace Kelvane::Scripts::Network
