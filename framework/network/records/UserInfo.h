#pragma once

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// The player as the game server knows them.
struct UserInfo {
    std::string Id;
    std::string Name;
    std::string Avatar;
    // A date-time text; none when the server sends none.
    std::optional<std::string> Birthday;
    std::string WalletAddress;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Id", &UserInfo::Id)
            .Member("Name", &UserInfo::Name)
            .Member("Avatar", &UserInfo::Avatar)
            .Member("Birthday", &UserInfo::Birthday)
            .Member("WalletAddress", &UserInfo::WalletAddress);
    }
};

} // namespace Kelvane::Scripts::Network
