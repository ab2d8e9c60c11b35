#pragma once

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/net/HubConnection.h"
#include "engine/net/MessagePackValue.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/ILogService.h"
#include "framework/network/hub/IWebSocketService.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace Kelvane::Scripts::Network::Hub {

// The framework's client for a real-time server hub: one long-lived connection over WebSocket carrying
// hub messages in the MessagePack protocol, with the bearer token and the application's version on the
// connection's requests. A product calls Init, opens the connection, sends fire-and-forget messages and
// awaits invocations, and watches State.
//
// - State: NotInitialize, Initialized after Init, Connected after OpenConnection, Closed after
//   CloseConnection and also when the hub reports the connection closed or failed, so nothing is sent into
//   a dead connection. Sends and invocations outside Connected are dropped with a warning.
// - Each OpenConnection starts with a cancellation source that is not canceled; a close or an error the hub
//   reports cancels it, so sends still queued on that connection end.
// - The token never reaches a log line: the lines carry the hub's address and its error texts only.
// - Main thread only. Destroying the service drops the connection; its tasks still waiting end as canceled.
class HubWebsocketService : public IWebSocketService {
public:
    using Inject = Engine::Inject<LocalData::KelvaneLocalData, ILogService>;
    using Interfaces = Engine::Interfaces<IWebSocketService>;

    HubWebsocketService(std::shared_ptr<LocalData::KelvaneLocalData> localData, std::shared_ptr<ILogService> logger);
    ~HubWebsocketService() override;

    // Makes the hub connection to `uri` (ws://, wss://, or http:// and https:// for them), which carries
    // `token` for its whole life. A connection made by an earlier Init is dropped.
    virtual void Init(std::string uri, std::string token);

    Engine::ReadOnlyReactiveProperty<ServiceStatus>& State() const override { return state; }
    // Fails as the connection's opening fails (InvalidOperationException before Init).
    [[nodiscard]] Engine::Task<void> OpenConnection() override;
    [[nodiscard]] Engine::Task<void> CloseConnection() override;

    // Sends the call of `target` without waiting for an answer; the task ends when it has been written.
    [[nodiscard]] Engine::Task<void> SendAsync(std::string target, Engine::MessagePackValue::Array arguments);
    // Calls `target` and gives its result read as T. Outside Connected, or when the call cannot start,
    // T's default value.
    template <class T>
    [[nodiscard]] Engine::Task<T> InvokeAsync(std::string target, Engine::MessagePackValue::Array arguments)
    {
        if (!IsConnected()) {
            return Engine::FromResult(T{});
        }
        try {
            return hubConnection->InvokeAsync<T>(std::move(target), std::move(arguments));
        } catch (const std::exception& e) {
            OnInvokeError(e);
            return Engine::FromResult(T{});
        }
    }

protected:
    virtual void OnHubError(Engine::HubConnection& connection, const std::string& error);
    virtual void OnInvokeError(const std::exception& error);

private:
    // True when Connected; else logs the warning with the current state.
    bool IsConnected();
    void OnHubClosed(Engine::HubConnection& connection);
    // The hub reported the end of the connection.
    void MarkClosed();

    std::shared_ptr<LocalData::KelvaneLocalData> localData;
    std::shared_ptr<ILogService> logger;
    // One per opening: a source cannot be reset once canceled.
    std::optional<Engine::CancellationTokenSource> cancellationTokenSource;
    Engine::ReactiveProperty<ServiceStatus> state{ServiceStatus::NotInitialize};
    Engine::Lifetime lifetime;
    std::unique_ptr<Engine::HubConnection> hubConnection;
};

} // namespace Kelvane::Scripts::Network::Hub
