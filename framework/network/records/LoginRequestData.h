#pragma once

#include "framework/network/IHttpRequestData.h"

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// A login with the device's token or a provider's token; the others stay unset. The tokens are
// credentials: never logged.
struct LoginRequestData : HttpRequestData<LoginRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"login/authentication"};

    std::optional<std::string> DeviceToken;
    std::optional<std::string> FbToken;
    std::optional<std::string> GgToken;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("DeviceToken", &LoginRequestData::DeviceToken)
            .Member("FbToken", &LoginRequestData::FbToken)
            .Member("GgToken", &LoginRequestData::GgToken);
    }
};

} // namespace Kelvane::Scripts::Network
