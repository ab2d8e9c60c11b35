#pragma once

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/net/LoopbackListener.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/ILogService.h"
#include "framework/core/root/PlayerState.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/login/LoginConfig.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::Network::Login {

// A provider login through the system browser: the browser shows the provider's page and comes back to a
// one-shot listener on the loopback interface. Main thread only; a login's tasks end with its service.
//
// A login that ends without a token (the browser never came back, the provider refused, the exchange
// failed) returns the empty text and sets Status back to NonAuthen; it never returns an earlier token.
// Tokens, codes, the verifier and the client secret never reach the log.
class BaseAuthenticationService {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus, ILogService, Login::DataLoginServices,
                                      LocalData::KelvaneLocalData, PlayerState, Login::DataLoginServices>;
    explicit BaseAuthenticationService(std::shared_ptr<LoginConfig> settings);
    virtual ~BaseAuthenticationService() = default;

    void Init(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logger,
              std::shared_ptr<Login::DataLoginServices> loginState,
              std::shared_ptr<LocalData::KelvaneLocalData> localData, std::shared_ptr<PlayerState> playerState,
              std::shared_ptr<Login::DataLoginServices> dataLoginServices);

    // Runs one login; the access token, or "" when it gave none. `cancellation` ends the wait for the
    // browser (the task then ends as canceled).
    virtual Engine::Task<std::string> OnLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation) = 0;

    std::string AccessToken;

protected:
    // The page the browser shows once it has come back: "Please return to the app.", refreshed after ten
    // seconds to the configured address.
    std::string ReplyPage() const;
    // Waits for the accepted request, ending as canceled when `cancellation` is; stops the listener after.
    Engine::Task<Engine::LoopbackRequest> WaitForBrowser(Engine::CancellationToken cancellation);
    // Stops a listener that is still listening.
    void StopListening();
    // The end of a login without a token.
    void Fail(const std::string& reason);

    std::shared_ptr<ILogService> Logger;
    std::unique_ptr<Engine::LoopbackListener> Http;
    std::shared_ptr<LocalData::KelvaneLocalData> localData;
    std::shared_ptr<Kelvane::Scripts::PlayerState> playerState;
    std::shared_ptr<Login::DataLoginServices> DataLoginServices;
    std::shared_ptr<LoginConfig> settings;
    Engine::Lifetime lifetime;

    PlayerData& playerData() const { return playerState->PlayerData(); }
};

} // namespace Kelvane::Scripts::Network::Login
