/*
 * Runs one hub connection through Init, OpenConnection, SendAsync and CloseConnection, in that
 * order. The connection's callbacks and these methods share `state`, which gates sending, and a
 * cancellation source whose token goes with each send, so a close or an error cancels it.
 */
#include "framework/network/hub/HubWebsocketService.h"

#include "engine/core/Exceptions.h"
#include "framework/core/root/VantorVersion.h"
#include "framework/network/hub/CustomAuthenticator.h"

namespace Kelvane::Scripts::Network::Hub {

HubWebsocketService::HubWebsocketService(std::shared_ptr<LocalData::KelvaneLocalData> localData,
                                         std::shared_ptr<ILogService> logger)
    : localData(std::move(localData)), logger(std::move(logger))
{
    cancellationTokenSource.emplace();
}

HubWebsocketService::~HubWebsocketService()
{
    // Ends the lifetime that OpenConnection and CloseConnection bind to before dropping the
    // connection they use.
    lifetime.End();
    hubConnection.reset();
}

void HubWebsocketService::Init(std::string uri, std::string token)
{
    auto connection = std::make_unique<Engine::HubConnection>(std::move(uri));
    connection->SetAuthenticationProvider(
        std::make_shared<CustomAuthenticator>(std::move(token), VantorVersion::Version()));
    // The callbacks capture a bare `this`, so the connection must not outlive the service.
    connection->OnConnected = [this](Engine::HubConnection& c) { logger->Log("[SignalR] connected to " + c.Uri()); };
    connection->OnClosed = [this](Engine::HubConnection& c) { OnHubClosed(c); };
    connection->OnError = [this](Engine::HubConnection& c, const std::string& error) {
        OnHubError(c, error);
        MarkClosed();
    };
    hubConnection = std::move(connection);
    state.SetValue(ServiceStatus::Initialized);
}

Engine::Task<void> HubWebsocketService::OpenConnection()
{
    co_await Engine::BindLifetime(lifetime.Token());
    logger->Log("[SignalR] OpenConnection");
    if (!hubConnection) {
        throw Engine::InvalidOperationException("The hub service needs Init before its connection opens");
    }
    // A close or an error leaves the source cancelled for good; without a fresh one, sends after a
    // reconnect would carry a cancelled token.
    if (cancellationTokenSource->IsCancellationRequested()) {
        cancellationTokenSource.emplace();
    }
    // If connecting throws, the state keeps its earlier value and sending stays blocked.
    co_await hubConnection->ConnectAsync();
    state.SetValue(ServiceStatus::Connected);
}

Engine::Task<void> HubWebsocketService::CloseConnection()
{
    co_await Engine::BindLifetime(lifetime.Token());
    logger->Log("[SignalR] CloseConnection");
    if (hubConnection) {
        co_await hubConnection->CloseAsync();
    }
    state.SetValue(ServiceStatus::Closed);
}

Engine::Task<void> HubWebsocketService::SendAsync(std::string target, Engine::MessagePackValue::Array arguments)
{
    // Outside the Connected state the message is dropped with a warning and the task still
    // completes normally, so the caller gets no failure.
    if (!IsConnected()) {
        return Engine::CompletedTask();
    }
    // This is not a coroutine: the catch covers only what the call itself throws, while a failure
    // inside the returned task reaches whoever awaits it.
    try {
        return hubConnection->SendAsync(std::move(target), std::move(arguments), cancellationTokenSource->Token());
    } catch (const std::exception& e) {
        OnInvokeError(e);
        return Engine::CompletedTask();
    }
}

void HubWebsocketService::OnHubError(Engine::HubConnection& connection, const std::string& error)
{
    cancellationTokenSource->Cancel();
    logger->Log("[SignalR] " + connection.Uri() + " error: " + error);
}

void HubWebsocketService::OnInvokeError(const std::exception& error)
{
    logger->Exception(error);
}

bool HubWebsocketService::IsConnected()
{
    if (state.Value() == ServiceStatus::Connected) {
        return true;
    }
    logger->Warning("Not in Connected state! Current state: " + std::string(ToString(state.Value())));
    return false;
}

void HubWebsocketService::OnHubClosed(Engine::HubConnection& connection)
{
    logger->Log("[SignalR] closed connection to " + connection.Uri());
    cancellationTokenSource->Cancel();
    MarkClosed();
}

void HubWebsocketService::MarkClosed()
{
    // An error followed by a close changes the state just once, and an error while still
    // connecting leaves it at Initialized.
    if (state.Value() == ServiceStatus::Connected) {
        state.SetValue(ServiceStatus::Closed);
    }
}

} // namespace Kelvane::Scripts::Network::Hub
