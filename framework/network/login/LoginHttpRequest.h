#pragma once

#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/PlayerState.h"
#include "engine/di/Inject.h"
#include "framework/network/BaseHttpRequest.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/records/LoginResponseData.h"

#include <memory>

namespace Kelvane::Scripts::Network::Login {

// The handler of a login answer: stores the tokens and the profile in the framework's record, saves it at
// once and marks the player authenticated; maps the authentication server's error codes to statuses.
class LoginHttpRequest : public BaseHttpRequest<LoginResponseData> {
public:
    using Inject = Engine::Inject<ILogService, DataLoginServices, LocalData::HandleLocalDataServices,
                                  LocalData::KelvaneLocalData, PlayerState>;
    LoginHttpRequest(std::shared_ptr<ILogService> logger, std::shared_ptr<DataLoginServices> dataLoginServices,
                     std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices,
                     std::shared_ptr<LocalData::KelvaneLocalData> localData,
                     std::shared_ptr<PlayerState> vantorPlayerState);

    using BaseHttpRequest::Process;
    // An answer without a JwtToken changes nothing and fails the send (it is no login).
    void Process(const LoginResponseData& response) override;
    void ErrorProcess(int statusCode) override;

private:
    std::shared_ptr<DataLoginServices> dataLoginServices;
    std::shared_ptr<LocalData::HandleLocalDataServices> handleLocalDataServices;
    std::shared_ptr<LocalData::KelvaneLocalData> localData;
    std::shared_ptr<PlayerState> vantorPlayerState;
};

} // namespace Kelvane::Scripts::Network::Login
