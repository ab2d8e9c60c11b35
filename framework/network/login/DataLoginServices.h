#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "framework/core/localdata/TypeLogIn.h"
#include "framework/network/login/AuthenticationStatus.h"

namespace Kelvane::Scripts::Network::Login {

// The login state that the rest of a product watches; one instance for the run, main thread only.
class DataLoginServices {
public:
    // The kind of login under way; the login answer's handler reads it.
    LocalData::TypeLogIn currentTypeLogin = LocalData::TypeLogIn::None;
    Engine::ReactiveProperty<AuthenticationStatus> Status{AuthenticationStatus::NonAuthen};
    Engine::ReactiveProperty<Login::SendCodeStatus> SendCodeStatus{Login::SendCodeStatus::None};
};

} // namespace Kelvane::Scripts::Network::Login
