#pragma once

#include "framework/core/localdata/LoginModel.h"
#include "framework/core/localdata/TypeLogIn.h"

namespace Kelvane::Scripts::LocalData {

// The login state of the framework's record: the kind of the last login and each provider's profile.
struct UserDataLogin {
    TypeLogIn LastLogin = TypeLogIn::None;
    LoginModel FacebookLogin;
    LoginModel GoogleLogin;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("LastLogin", &UserDataLogin::LastLogin)
            .Member("FacebookLogin", &UserDataLogin::FacebookLogin)
            .Member("GoogleLogin", &UserDataLogin::GoogleLogin);
    }
};

} // namespace Kelvane::Scripts::LocalData
