/*
 * Carries the player's data as one nested JSON object.
 */
#pragma once

#include "framework/network/IHttpResponseData.h"
#include "framework/network/records/UserData.h"

namespace Kelvane::Scripts::Network {

struct GetUserDataResponseData : IHttpResponseData {
    // The type is qualified because the member has the same name.
    Network::UserData UserData;

    template <class M> static void JsonMembers(M& m) { m.Member("UserData", &GetUserDataResponseData::UserData); }
};

} // namespace Kelvane::Scripts::Network
