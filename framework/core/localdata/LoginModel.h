#pragma once

#include <optional>
#include <string>

namespace Kelvane::Scripts::LocalData {

// The profile one login provider gave. `AccessToken` is a credential: it is stored in full and masked in
// every logged copy of the record.
struct LoginModel {
    std::optional<std::string> UserName;
    std::optional<std::string> URLImage;
    std::optional<std::string> AccessToken;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("UserName", &LoginModel::UserName)
            .Member("URLImage", &LoginModel::URLImage)
            .Member("AccessToken", &LoginModel::AccessToken);
    }
};

} // namespace Kelvane::Scripts::LocalData
