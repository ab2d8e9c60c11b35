/*
 * Runs the Facebook login from the dialog in the browser to the player's name and picture.
 * RunLogIn starts the loopback listener, opens the dialog and waits; the listener's handler
 * decides which request ends that wait. The token is then stored in AccessToken and returned,
 * while userinfoCall fills the local data and the player data on its own. Failures on the way go
 * through Fail, which resets Status.
 */
#include "framework/network/login/FacebookAuthenticationService.h"

#include "engine/core/Exceptions.h"
#include "engine/net/HttpUrl.h"
#include "engine/platform/Application.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "framework/network/login/FacebookModel.h"
#include "framework/network/login/OAuthRequests.h"

namespace Kelvane::Scripts::Network::Login {

FacebookAuthenticationService::FacebookAuthenticationService(std::shared_ptr<LoginConfig> settings)
    : BaseAuthenticationService(std::move(settings))
{
}

void FacebookAuthenticationService::CancelHttp()
{
    StopListening();
}

Engine::Task<std::string>
FacebookAuthenticationService::OnLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation)
{
    return RunLogIn(std::move(cancellation), lifetime.Token());
}

Engine::Task<std::string>
FacebookAuthenticationService::RunLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation,
                                        Engine::LifetimeToken owner)
{
    // The login under way, if any, ends first (its wait is canceled), then this one starts.
    StopListening();
    DataLoginServices->Status.SetValue(AuthenticationStatus::Authenticating);
    AccessToken.clear();
    // Built up front and copied into the handler, which therefore needs nothing from the service
    // when a request arrives.
    const std::string reply = ReplyPage();
    try {
        Http = std::make_unique<Engine::LoopbackListener>(
            settings->FacebookListenerPort, "/", [reply](const Engine::LoopbackRequest& request) {
                // Both tests are needed: a query with access_token and one more parameter has size
                // 2 and is refused, and a lone parameter of another name has a count of 0.
                const bool onlyToken = request.query.size() == 1 && request.Count("access_token") == 1;
                if (!onlyToken) {
                    return Engine::LoopbackListener::Verdict{false,
                                                             {400, "<html><body>This sign-in link is not "
                                                                   "valid.</body></html>"}};
                }
                return Engine::LoopbackListener::Verdict{true, {200, reply}};
            });
    } catch (const Engine::IOException& e) {
        // Without a listener the browser would have nowhere to return to, so the login ends before
        // the dialog is opened.
        Fail(std::string("Facebook login: ") + e.what());
        co_return std::string();
    }
    Logger->Log("Listening..");
    const std::string dialog =
        settings->FacebookDialogEndpoint + "?client_id=" + Engine::HttpUrl::EscapeDataString(settings->FacebookAppId) +
        "&redirect_uri=" + Engine::HttpUrl::EscapeDataString(settings->FacebookRedirectUrl) + "&display=popup";
    // Opened only after the listener exists, so a quick redirect already finds it.
    Engine::Application::OpenURL(dialog);

    Engine::LoopbackRequest request;
    // A caller may pass no source; the wait then gets a default token.
    auto wait = WaitForBrowser(cancellation ? cancellation->Token() : Engine::CancellationToken());
    try {
        request = co_await std::move(wait);
    } catch (const Engine::LoopbackTimeoutException&) {
        Fail("Facebook login: the browser did not come back in time");
        co_return std::string();
    } catch (const Engine::OperationCanceledException&) {
        // Fail resets the state first, then the rethrow ends the task as canceled instead of with
        // an empty text.
        Fail("Facebook login: canceled");
        throw;
    }
    // Find cannot give null here, because the handler accepts only a query with this parameter.
    // Its value may still be empty, which the next check catches.
    AccessToken = *request.Find("access_token");
    if (AccessToken.empty()) {
        Fail("Facebook login: the callback carried no access token");
        co_return std::string();
    }
    // Not awaited: the caller gets the token at once, perhaps before name and picture are filled
    // in, and a failure there does not fail the login. Status is still Authenticating at this
    // point.
    userinfoCall(AccessToken).Forget();
    co_return AccessToken;
}

Engine::Task<void> FacebookAuthenticationService::userinfoCall(std::string token)
{
    co_await Engine::BindLifetime(lifetime.Token());
    Logger->Log("Making API Call to Userinfo...");
    const std::string body = co_await OAuthRequests::GetWithToken(
        settings->FacebookGraphApi + Engine::HttpUrl::EscapeDataString(token), token);
    // The answer is read into a local model first, so a failure while reading it leaves the stored
    // name and picture as they were.
    FacebookModel model;
    LocalData::LocalDataJson::Populate(body, model);
    // Last name first: "Ann" and "Doe" give "Doe Ann". An empty last name leaves a leading space.
    const std::string name = model.LastName + " " + model.FirstName;
    localData->UserDataLogin.FacebookLogin.UserName = name;
    localData->UserDataLogin.FacebookLogin.URLImage = model.Picture.Data.Url;
    playerData().Name = name;
    playerData().Avatar = model.Picture.Data.Url;
}

} // namespace Kelvane::Scripts::Network::Login
