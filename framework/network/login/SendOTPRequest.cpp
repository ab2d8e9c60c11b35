/*
 * Records the outcome of asking for a one-time code in the shared SendCodeStatus: a processed
 * answer marks it sent, and known failure codes pick the matching status.
 */
#include "framework/network/login/SendOTPRequest.h"

#include "framework/network/ErrorResponse.h"

namespace Kelvane::Scripts::Network::Login {

SendOTPRequest::SendOTPRequest(std::shared_ptr<ILogService> logger,
                               std::shared_ptr<DataLoginServices> dataLoginServices)
    : BaseHttpRequest(std::move(logger)), dataLoginServices(std::move(dataLoginServices))
{
}

// The answer's own Status and Code are not read; reaching this method is enough to set Sent.
void SendOTPRequest::Process(const SendOtpResponseData&)
{
    dataLoginServices->SendCodeStatus.SetValue(SendCodeStatus::Sent);
}

void SendOTPRequest::ErrorProcess(int statusCode)
{
    switch (statusCode) {
    case static_cast<int>(SendOtpApiCode::EmailIsNotWhitelisted):
    case static_cast<int>(SendOtpApiCode::InvalidEmail):
    case ErrorResponse::AUTH_ERROR_CODE_EMAIL_INVALID:
    case ErrorResponse::AUTH_ERROR_EMAIL_IS_NOT_WHITELISTED:
        dataLoginServices->SendCodeStatus.SetValue(SendCodeStatus::EmailIsInvalid);
        return;
    case static_cast<int>(SendOtpApiCode::TooManyRequest):
        dataLoginServices->SendCodeStatus.SetValue(SendCodeStatus::TooManyRequest);
        return;
    // Other codes leave SendCodeStatus as it was and do not reach the base handler.
    default:
        return;
    }
}

} // namespace Kelvane::Scripts::Network::Login
