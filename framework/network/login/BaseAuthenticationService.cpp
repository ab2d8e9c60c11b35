/*
 * Holds the steps that the browser logins share: the reply page, the wait for the browser's return
 * and the cleanup of a login without a token. A derived login creates the listener in Http, opens
 * the browser and then calls WaitForBrowser, which stops the listener once a request was accepted.
 * If the wait throws, that stop is skipped and the login's call of Fail does it.
 */
#include "framework/network/login/BaseAuthenticationService.h"

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::Network::Login {

namespace {

// Builds a new string in one pass, so the ampersand of an entity just written is not escaped
// again.
std::string HtmlAttribute(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped.push_back(c);
        }
    }
    return escaped;
}

} // namespace

BaseAuthenticationService::BaseAuthenticationService(std::shared_ptr<LoginConfig> settings)
    : settings(settings ? std::move(settings) : LoginConfig::LoadSettings())
{
}

// Must run before a login starts: Fail and the logins use Logger and DataLoginServices without a
// null check.
void BaseAuthenticationService::Init(std::shared_ptr<Engine::SignalBus>, std::shared_ptr<ILogService> logger,
                                     std::shared_ptr<Login::DataLoginServices>,
                                     std::shared_ptr<LocalData::KelvaneLocalData> localData,
                                     std::shared_ptr<PlayerState> playerState,
                                     std::shared_ptr<Login::DataLoginServices> dataLoginServices)
{
    Logger = std::move(logger);
    this->localData = std::move(localData);
    this->playerState = std::move(playerState);
    DataLoginServices = std::move(dataLoginServices);
}

std::string BaseAuthenticationService::ReplyPage() const
{
    return "<html><head><meta charset=\"utf-8\"><meta http-equiv='refresh' content='10;url=" +
           HtmlAttribute(settings->ReplyRefreshUrl) + "'></head><body>Please return to the app.</body></html>";
}

Engine::Task<Engine::LoopbackRequest> BaseAuthenticationService::WaitForBrowser(Engine::CancellationToken cancellation)
{
    // Read once, so the wait and the cancel callback act on the same listener.
    Engine::LoopbackListener* listener = Http.get();
    if (listener == nullptr) {
        throw Engine::InvalidOperationException("no loopback listener is running");
    }
    Engine::ScopedRegistration onCancel = cancellation.Register([listener] { listener->Stop(); });
    Engine::LoopbackRequest request = co_await listener->Wait(settings->BrowserWaitSeconds);
    // The callback holds a plain pointer to the listener, so it is withdrawn as soon as the wait
    // is over.
    onCancel.Reset();
    StopListening();
    co_return request;
}

// Http is null until the first login creates a listener, and it stays set after the stop.
void BaseAuthenticationService::StopListening()
{
    if (Http) {
        Http->Stop();
    }
}

void BaseAuthenticationService::Fail(const std::string& reason)
{
    // The token is cleared before Status changes, so whoever reacts to NonAuthen finds no old
    // token. The reason is logged as given, so callers must keep secrets out of it.
    StopListening();
    AccessToken.clear();
    Logger->Log(reason);
    DataLoginServices->Status.SetValue(AuthenticationStatus::NonAuthen);
}

} // namespace Kelvane::Scripts::Network::Login
