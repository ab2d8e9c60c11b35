#pragma once

#include "framework/network/IHttpRequestData.h"

namespace Kelvane::Scripts::Network {

// Asks the game server for the signed-in player's data.
struct GetUserDataRequestData : HttpRequestData<GetUserDataRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"user/data/get"};

    template <class M> static void JsonMembers(M&) {}
};

} // namespace Kelvane::Scripts::Network
