/*
 * Gives the shape of an error body and the numeric codes that such bodies carry. The code sets
 * overlap, so a number has meaning only together with the service that sent it: 1 is
 * AUTH_ERROR_CODE_USER_ID_INVALID here but InvalidEmail in SendOtpApiCode.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Kelvane::Scripts::Network {

// The body of a status-400 answer, and the authentication server's error codes.
struct ErrorResponse {
    static constexpr int AUTH_ERROR_CODE_USER_ID_INVALID = 1;
    static constexpr int AUTH_ERROR_CODE_TOKEN_INVALID = 2;
    static constexpr int AUTH_ERROR_CODE_REFRESH_TOKEN_INVALID = 3;
    static constexpr int AUTH_ERROR_CODE_REFRESH_TOKEN_NOTFOUND = 4;
    static constexpr int AUTH_ERROR_CODE_OTP_INVALID = 5;
    static constexpr int AUTH_ERROR_CODE_EMAIL_INVALID = 6;
    static constexpr int AUTH_ERROR_LINK_WALLET = 7;
    static constexpr int AUTH_ERROR_LINK_WALLET_NOT_FOUND = 8;
    static constexpr int AUTH_ERROR_LINK_USER_NOT_FOUND = 9;
    static constexpr int AUTH_ERROR_LINK_SIGNATURE = 10;
    static constexpr int AUTH_ERROR_EMAIL_IS_NOT_WHITELISTED = 11;

    ErrorResponse() = default;
    ErrorResponse(int32_t code, std::string message) : Code(code), Message(std::move(message)) {}

    // Same value as CommonErrorCode::Unknown, so a default-constructed response does not pass for
    // a specific error.
    int32_t Code = 500;
    std::string Message;

    // The quoted names are the JSON keys, so renaming a field leaves the format unchanged but
    // editing a string does not.
    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Code", &ErrorResponse::Code).Member("Message", &ErrorResponse::Message);
    }
};

// Error codes every answer may carry.
enum class CommonErrorCode { Unknown = 500, NotFound = 101, InvalidData = 102, InvalidBlueprint = 1001 };

// The one-time-code service's own codes.
enum class SendOtpApiCode { EmailIsNotWhitelisted = 0, InvalidEmail = 1, TooManyRequest = 2 };

} // namespace Kelvane::Scripts::Network
