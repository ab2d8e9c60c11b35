/*
 * Wraps the player's UserInfo under its own JSON member, as GetUserDataResponseData nests it.
 */
#pragma once

#include "framework/network/records/UserInfo.h"

namespace Kelvane::Scripts::Network {

struct UserData {
    Network::UserInfo UserInfo;

    template <class M> static void JsonMembers(M& m) { m.Member("UserInfo", &UserData::UserInfo); }
};

} // namespace Kelvane::Scripts::Network
