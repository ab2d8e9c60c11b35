/*
 * Turns the authentication server's answer to a login into local state. A success copies the
 * tokens into the local record, fills in the player's profile from the source that fits the login
 * type, saves the record and then sets the status. A failure code is translated into that same
 * status or passed to the base class. The login under way is read from DataLoginServices, so
 * currentTypeLogin must be set before the answer is processed.
 */
#include "framework/network/login/LoginHttpRequest.h"

#include "framework/network/ErrorResponse.h"
#include "framework/network/WebServiceException.h"

namespace Kelvane::Scripts::Network::Login {

using LocalData::TypeLogIn;

LoginHttpRequest::LoginHttpRequest(std::shared_ptr<ILogService> logger,
                                   std::shared_ptr<DataLoginServices> dataLoginServices,
                                   std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices,
                                   std::shared_ptr<LocalData::KelvaneLocalData> localData,
                                   std::shared_ptr<PlayerState> vantorPlayerState)
    : BaseHttpRequest(std::move(logger)), dataLoginServices(std::move(dataLoginServices)),
      handleLocalDataServices(std::move(handleLocalDataServices)), localData(std::move(localData)),
      vantorPlayerState(std::move(vantorPlayerState))
{
}

void LoginHttpRequest::Process(const LoginResponseData& response)
{
    // The check stands before the first write, so a refused answer leaves the earlier tokens,
    // profile and status untouched.
    if (response.JwtToken.empty()) {
        throw WebServiceException(WebServiceException::Kind::MalformedAnswer, 200, 0,
                                  "the login answer carries no token; nothing was stored");
    }
    LocalData::ServerToken& token = localData->ServerToken;
    token.JwtToken = response.JwtToken;
    token.RefreshToken = response.RefreshToken;
    token.ExpirationTime = response.ExpirationTime;
    token.WalletAddress = response.WalletAddress;

    PlayerData& player = vantorPlayerState->PlayerData();
    LocalData::UserDataLogin& login = localData->UserDataLogin;
    // The one-time-code login takes the profile from the answer. Google and Facebook take it from
    // the local record, which must be filled before this runs; a name or picture missing there
    // becomes an empty text, and player.Email keeps its value.
    switch (dataLoginServices->currentTypeLogin) {
    case TypeLogIn::OTPCode:
        login.LastLogin = TypeLogIn::OTPCode;
        player.Name = response.Fullname;
        player.Avatar = response.Picture;
        player.Email = response.Email;
        break;
    case TypeLogIn::Google:
        login.LastLogin = TypeLogIn::Google;
        player.Name = login.GoogleLogin.UserName.value_or("");
        player.Avatar = login.GoogleLogin.URLImage.value_or("");
        break;
    case TypeLogIn::Facebook:
        login.LastLogin = TypeLogIn::Facebook;
        player.Name = login.FacebookLogin.UserName.value_or("");
        player.Avatar = login.FacebookLogin.URLImage.value_or("");
        break;
    // Without a login type the tokens are still saved and the status still set, but LastLogin and
    // the player stay as they were.
    case TypeLogIn::None:
        break;
    }
    // Saving follows the last change to the record, and the status comes last, so code that sees
    // Authenticated finds the tokens and profile in place.
    handleLocalDataServices->Save(localData, true);
    dataLoginServices->Status.SetValue(AuthenticationStatus::Authenticated);
}

void LoginHttpRequest::ErrorProcess(int statusCode)
{
    switch (statusCode) {
    // This code ends here: no status changes and the base handler is not called.
    case ErrorResponse::AUTH_ERROR_CODE_USER_ID_INVALID:
        return;
    case ErrorResponse::AUTH_ERROR_CODE_TOKEN_INVALID:
        dataLoginServices->Status.SetValue(dataLoginServices->currentTypeLogin == TypeLogIn::Google
                                               ? AuthenticationStatus::FailWithGoogleToken
                                               : AuthenticationStatus::FailWithFbToken);
        return;
    case ErrorResponse::AUTH_ERROR_CODE_REFRESH_TOKEN_INVALID:
        dataLoginServices->Status.SetValue(AuthenticationStatus::InvalidRefreshToken);
        return;
    case ErrorResponse::AUTH_ERROR_CODE_REFRESH_TOKEN_NOTFOUND:
        dataLoginServices->Status.SetValue(AuthenticationStatus::RefreshTokenNotFound);
        return;
    case ErrorResponse::AUTH_ERROR_CODE_OTP_INVALID:
        dataLoginServices->Status.SetValue(AuthenticationStatus::InvalidOTP);
        return;
    case ErrorResponse::AUTH_ERROR_CODE_EMAIL_INVALID:
        dataLoginServices->Status.SetValue(AuthenticationStatus::InvalidEmail);
        return;
    default:
        BaseHttpRequest::ErrorProcess(statusCode);
    }
}

} // namespace Kelvane::Scripts::Network::Login
