#pragma once

#include "framework/network/records/LoginResponseData.h"

namespace Kelvane::Scripts::Network {

// The answer to a refresh: the members of a login answer.
struct RefreshTokenResponseData : LoginResponseData {};

} // namespace Kelvane::Scripts::Network
