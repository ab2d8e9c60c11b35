#pragma once

#include "engine/di/Inject.h"
#include "framework/network/BaseHttpRequest.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/records/SendOtpResponseData.h"

#include <memory>

namespace Kelvane::Scripts::Network::Login {

// The handler of a one-time-code request's answer.
//
// Error codes: the one-time-code service numbers its own failures as SendOtpApiCode does (0 an address not
// on the list, 1 an invalid address, 2 too many requests) and may also answer with the authentication
// server's codes for an address (6 invalid, 11 not on the list). Every address failure sets EmailIsInvalid,
// too many requests sets TooManyRequest, and any other code changes nothing.
class SendOTPRequest : public BaseHttpRequest<SendOtpResponseData> {
public:
    using Inject = Engine::Inject<ILogService, DataLoginServices>;
    SendOTPRequest(std::shared_ptr<ILogService> logger, std::shared_ptr<DataLoginServices> dataLoginServices);

    using BaseHttpRequest::Process;
    void Process(const SendOtpResponseData& response) override;
    void ErrorProcess(int statusCode) override;

private:
    std::shared_ptr<DataLoginServices> dataLoginServices;
};

} // namespace Kelvane::Scripts::Network::Login
