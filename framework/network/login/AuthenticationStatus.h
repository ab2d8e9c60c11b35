#pragma once

namespace Kelvane::Scripts::Network::Login {

// Where the player's sign-in stands.
enum class AuthenticationStatus {
    NonAuthen = 0,
    Authenticated = 1,
    Authenticating = 2,
    FailWithFbToken = 3,
    FailWithGoogleToken = 4,
    InvalidRefreshToken = 5,
    RefreshTokenNotFound = 6,
    FailWithNoInternetOrTimeout = 7,
    FailWithRefreshToken = 8,
    InvalidOTP = 9,
    InvalidEmail = 10,
};

// Where a one-time-code request stands.
enum class SendCodeStatus { None = 0, Sending = 1, Sent = 2, EmailIsInvalid = 3, TooManyRequest = 4 };

} // namespace Kelvane::Scripts::Network::Login
