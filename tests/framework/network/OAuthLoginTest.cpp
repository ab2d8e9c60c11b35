/*
 * Runs the Google and Facebook logins from the opened address to the stored profile, with a fake
 * provider and with threads that act as the browser. The fixture points the login settings at the
 * fake server and catches the address that would have been opened. A test starts a login, reads
 * that address, visits the login's local listener with a good or bad answer and pumps until the
 * task ends. Server callbacks, browser threads and the test share the recorded values through one
 * mutex. Separate checks cover the PKCE helpers and the MetaMask login, which ends at once with an
 * empty token.
 */
#include "NetworkTestSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/login/FacebookAuthenticationService.h"
#include "framework/network/login/GoogleAuthenticationService.h"
#include "framework/network/login/LoginConfig.h"
#include "framework/network/login/MetaMaskAuthenticationService.h"
#include "framework/network/login/ServicesLoginInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::Network::Login;

namespace {

// The query of an address, decoded.
std::map<std::string, std::string> QueryOf(const std::string& url)
{
    std::map<std::string, std::string> query;
    httplib::Params params;
    // The parser also undoes the percent encoding. Without a question mark, npos + 1 wraps to 0
    // and the whole text is parsed.
    httplib::detail::parse_query_text(url.substr(url.find('?') + 1), params);
    for (const auto& [name, value] : params) {
        // A name that occurs more than once keeps a single value here, so this helper cannot show
        // duplicates.
        query[name] = value;
    }
    return query;
}

// The provider (token, user-information and Graph endpoints) and a browser that follows the opened address.
class OAuthLoginTest : public NetworkTesting::NetworkFixture {
protected:
    // Build calls this after the network installer and before the container starts, which is the
    // time to add bindings.
    void InstallMore() override
    {
        settings = std::make_shared<LoginConfig>();
        settings->GoogleClientId = "client-id.apps";
        settings->GoogleClientSecret = "client-secret-XYZ";
        settings->GoogleAuthorizationEndpoint = server.Url("/o/oauth2/v2/auth");
        settings->GoogleTokenEndpoint = server.Url("/oauth2/v4/token");
        settings->GoogleUserInfoEndpoint = server.Url("/oauth2/v3/userinfo");
        settings->FacebookAppId = "fb-app";
        settings->FacebookDialogEndpoint = server.Url("/dialog/oauth");
        // Ends in the bare parameter name because the token is appended to it; the /me route reads
        // it back from there.
        settings->FacebookGraphApi = server.Url("/me?fields=id&access_token=");
        settings->FacebookRedirectUrl = "https://auth.example/api/callback";
        // The Facebook listener uses a fixed port from the settings, so a port that is free at the
        // moment is picked. Google's port is read from the redirect address instead.
        settings->FacebookListenerPort = static_cast<uint16_t>(NetTesting::ClosedPort());
        // Far longer than the tests take, so a login times out only where a test shortens this.
        settings->BrowserWaitSeconds = 30;
        // Bound as an instance so that a test can change the settings between two logins.
        container->Bind<LoginConfig>().FromInstance(settings).AsSingle();
        container->Install<ServicesLoginInstaller>();
    }

    void SetUp() override
    {
        NetworkFixture::SetUp();
        server.Server().Post("/oauth2/v4/token", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            // Fields are collected from the parsed parameters and from the raw body, so the checks
            // do not depend on how the server treated the content type.
            tokenForm = request.params.empty() ? httplib::Params() : request.params;
            httplib::detail::parse_query_text(request.body, tokenForm);
            // The status also picks the body: 200 gives the tokens, anything else the provider's
            // error object.
            response.status = tokenStatus;
            response.set_content(tokenStatus == 200 ? R"({"access_token":"google-access-AT","expires_in":3599,)"
                                                      R"("token_type":"Bearer","id_token":"id-TOK"})"
                                                    : R"({"error":"invalid_grant"})",
                                 "application/json");
        });
        server.Server().Get("/oauth2/v3/userinfo", [this](const httplib::Request& request,
                                                          httplib::Response& response) {
            std::lock_guard lock(mutex);
            userinfoAuthorization = request.get_header_value("Authorization");
            response.set_content(R"({"sub":"1","name":"Pat Google","picture":"http://g/p.png","email_verified":true})",
                                 "application/json");
        });
        server.Server().Get("/me", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            // The token is expected both in the header and in the query, so the two are recorded
            // separately.
            graphAuthorization = request.get_header_value("Authorization");
            graphToken = request.get_param_value("access_token");
            response.set_content(
                R"({"id":"9","first_name":"Pat","last_name":"Doe",)"
                R"("picture":{"data":{"height":50,"is_silhouette":false,"url":"http://fb/p.jpg","width":50}}})",
                "application/json");
        });
        server.Start();
        // Takes the place of starting a real browser. The address is the second argument, after
        // the program, and returning true reports that the start worked.
        Engine::UrlOpener::SetSpawner([this](const std::vector<std::string>& arguments) {
            std::lock_guard lock(mutex);
            opened.push_back(arguments.at(1));
            return true;
        });
        // Runs InstallMore on the way, so the login services can be resolved only after this.
        Build();
        state = container->Resolve<DataLoginServices>();
        record = container->Resolve<LocalData::KelvaneLocalData>();
        player = container->Resolve<PlayerState>();
    }

    void TearDown() override
    {
        // The threads write to this fixture's members, and destroying a thread that was not joined
        // ends the program. Each join returns in bounded time because the browser's read has a
        // time limit.
        for (auto& browser : browsers) {
            browser.join();
        }
        // The spawner holds a pointer to this fixture and must not outlive it.
        Engine::UrlOpener::SetSpawner({});
        NetworkFixture::TearDown();
    }

    // The browser comes back to `url` (from its own thread, as a browser would); the status it saw is kept.
    void Visit(const std::string& url)
    {
        // The address is captured by value, since the thread goes on after this call has returned.
        browsers.emplace_back([this, url] {
            const std::string rest = url.substr(std::string("http://").size());
            const std::string hostPort = rest.substr(0, rest.find('/'));
            httplib::Client browser(hostPort.substr(0, hostPort.find(':')),
                                    std::stoi(hostPort.substr(hostPort.find(':') + 1)));
            browser.set_read_timeout(3);
            auto result = browser.Get(rest.substr(rest.find('/')).c_str());
            // Taken after the request is done, so visits that run side by side do not wait for
            // each other.
            std::lock_guard lock(mutex);
            // Here -1 means that no HTTP answer came, for example because nothing listened on the
            // port.
            visits.push_back(result ? result->status : -1);
            // Visits without an answer add no page, so positions in the two lists need not match.
            if (result) {
                pages.push_back(result->body);
            }
        });
    }
    // Counts all visits since the test began, not those since the last call. It pumps while
    // waiting, so the login can go on in the meantime.
    bool WaitForVisits(size_t count)
    {
        return NetTesting::PumpUntil([&] {
            std::lock_guard lock(mutex);
            return visits.size() >= count;
        });
    }
    std::string LastOpened()
    {
        std::lock_guard lock(mutex);
        return opened.empty() ? std::string() : opened.back();
    }

    std::shared_ptr<LoginConfig> settings;
    std::shared_ptr<DataLoginServices> state;
    std::shared_ptr<LocalData::KelvaneLocalData> record;
    std::shared_ptr<PlayerState> player;
    std::mutex mutex;
    std::vector<std::string> opened;
    std::vector<int> visits;
    std::vector<std::string> pages;
    std::vector<std::thread> browsers;
    httplib::Params tokenForm;
    int tokenStatus = 200;
    std::string userinfoAuthorization, graphAuthorization, graphToken;
};

} // namespace

TEST(PkceTest, TheChallengeIsTheUnpaddedBase64urlOfTheVerifiersSha256)
{
    // RFC 7636, appendix B.
    EXPECT_EQ(GoogleAuthenticationService::base64urlencodeNoPadding(
                  GoogleAuthenticationService::sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    // 32 bytes are 256 bits, and at 6 bits per character that takes 43 characters without padding.
    const std::string random = GoogleAuthenticationService::randomDataBase64url(32);
    EXPECT_EQ(random.size(), 43u);
    EXPECT_EQ(random.find_first_of("+/="), std::string::npos);
    EXPECT_NE(random, GoogleAuthenticationService::randomDataBase64url(32));
}

TEST_F(OAuthLoginTest, AGoogleLoginExchangesTheCodeWithTheVerifierAndFetchesTheProfile)
{
    auto google = container->Resolve<GoogleAuthenticationService>();
    Engine::LogCapture log;
    // The address is opened before the call returns, so it can be read below without pumping. The
    // null argument means that the caller brings no cancellation of its own.
    auto login = google->OnLogIn(nullptr);
    EXPECT_EQ(state->Status.Value(), AuthenticationStatus::Authenticating);
    const std::string url = LastOpened();
    // A search from position 0 that must find its match at 0 is a prefix test. The prefix stops
    // before the port, which is not known in advance.
    ASSERT_EQ(url.rfind(settings->GoogleAuthorizationEndpoint +
                            "?response_type=code&scope=openid%20profile%20email&redirect_uri=http%3A%2F%2F127.0.0.1%3A",
                        0),
              0u)
        << url;
    auto query = QueryOf(url);
    EXPECT_EQ(query["client_id"], "client-id.apps");
    EXPECT_EQ(query["code_challenge_method"], "S256");
    EXPECT_EQ(query["state"].size(), 43u);
    // Already decoded, so it can be visited as it is. The visits below append to it directly and
    // rely on its closing slash.
    const std::string redirect = query["redirect_uri"];
    ASSERT_EQ(redirect.rfind("http://127.0.0.1:", 0), 0u);

    // Answers that do not belong to this login get an error page, and the login goes on waiting.
    Visit(redirect + "?code=forged&state=someone-else");
    // The state is right, but two codes leave it open which one is meant.
    Visit(redirect + "?code=a&code=b&state=" + query["state"]);
    // A parameter the listener does not know is refused even beside a good code and state.
    Visit(redirect + "?code=a&state=" + query["state"] + "&evil=1");
    Visit(redirect + "?code=a");
    // The query is good but the path is not, which gives the one 404 among the five.
    Visit(redirect + "favicon.ico?code=a&state=" + query["state"]);
    ASSERT_TRUE(WaitForVisits(5));
    // The browsers run side by side: their answers come in any order.
    std::vector<int> statuses = visits;
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{400, 400, 400, 400, 404}));
    EXPECT_FALSE(login.IsCompleted());
    EXPECT_TRUE(log.Contains("Received request with invalid state (someone-else)"));

    // The code is percent-encoded and must arrive at the token endpoint decoded, as
    // 4/0AX-code-CCC. The order of the parameters is free, and scope is accepted as an extra one.
    Visit(redirect + "?state=" + query["state"] + "&code=4%2F0AX-code-CCC&scope=email%20openid");
    ASSERT_TRUE(Finish(login));
    ASSERT_TRUE(login.IsSucceeded());
    EXPECT_EQ(login.GetResult(), "google-access-AT");
    // The login can end before the browser thread has stored the page it was answered with.
    ASSERT_TRUE(WaitForVisits(6));
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(pages.empty());
        EXPECT_NE(pages.back().find("Please return to the app."), std::string::npos);
        // The marker tells a field that is missing from one sent empty; scope below has to be
        // present and empty.
        auto form = [&](const char* name) { return tokenForm.count(name) ? tokenForm.find(name)->second : "<none>"; };
        EXPECT_EQ(form("code"), "4/0AX-code-CCC");
        EXPECT_EQ(form("redirect_uri"), redirect);
        EXPECT_EQ(form("client_id"), "client-id.apps");
        EXPECT_EQ(form("client_secret"), "client-secret-XYZ");
        EXPECT_EQ(form("grant_type"), "authorization_code");
        EXPECT_EQ(form("scope"), "");
        // The test never sees the verifier before this point, so it hashes the one sent to the
        // token endpoint and compares the result with the challenge from the opened address.
        EXPECT_EQ(GoogleAuthenticationService::base64urlencodeNoPadding(
                      GoogleAuthenticationService::sha256(form("code_verifier"))),
                  query["code_challenge"])
            << "the verifier matches the challenge sent";
    }
    // The login task ends with the token, and the profile may arrive later, so it is waited for
    // separately.
    ASSERT_TRUE(NetTesting::PumpUntil([&] { return player->PlayerData().Name == "Pat Google"; }));
    EXPECT_EQ(player->PlayerData().Avatar, "http://g/p.png");
    EXPECT_EQ(record->UserDataLogin.GoogleLogin.UserName, "Pat Google");
    EXPECT_EQ(userinfoAuthorization, "Bearer google-access-AT");

    // The access token, the decoded code, the client secret and the id token must stay out of the
    // log, as must the verifier checked after them.
    for (const char* secret : {"google-access-AT", "4/0AX-code-CCC", "client-secret-XYZ", "id-TOK"}) {
        EXPECT_EQ(log.Count(secret), 0u) << secret;
    }
    EXPECT_EQ(log.Count(tokenForm.find("code_verifier")->second), 0u);
}

TEST_F(OAuthLoginTest, AGoogleLoginThatGivesNoTokenReturnsNothingAndNoEarlierToken)
{
    auto google = container->Resolve<GoogleAuthenticationService>();
    // Planted so that a failed login handing back an old token would be noticed.
    google->AccessToken = "earlier-token";

    // The provider refuses.
    auto denied = google->OnLogIn(nullptr);
    auto query = QueryOf(LastOpened());
    // The state is the right one, so this refusal belongs to the login and ends it, unlike the
    // forged answers in the test before.
    Visit(query["redirect_uri"] + "?error=access_denied&state=" + query["state"]);
    ASSERT_TRUE(Finish(denied));
    // A refused login ends normally with an empty token; it does not throw.
    EXPECT_EQ(denied.GetResult(), "");
    EXPECT_EQ(state->Status.Value(), AuthenticationStatus::NonAuthen);

    // The token endpoint refuses the code.
    tokenStatus = 400;
    Engine::LogCapture log;
    auto refused = google->OnLogIn(nullptr);
    query = QueryOf(LastOpened());
    Visit(query["redirect_uri"] + "?code=bad-code&state=" + query["state"]);
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused.GetResult(), "");
    EXPECT_TRUE(log.Contains("HTTP: Bad Request"));
    // The stored token has to be cleared too, not just left out of the result.
    EXPECT_EQ(google->AccessToken, "");

    // The browser never comes back: the wait times out and the listener closes.
    settings->BrowserWaitSeconds = 0.3;
    // No visit is made during this login, so only the time limit can end it.
    auto abandoned = google->OnLogIn(nullptr);
    query = QueryOf(LastOpened());
    ASSERT_TRUE(Finish(abandoned));
    EXPECT_EQ(abandoned.GetResult(), "");
    Visit(query["redirect_uri"] + "?code=late&state=" + query["state"]);
    // Three visits in all, one for each login of this test.
    ASSERT_TRUE(WaitForVisits(3));
    // The first two visits were answered with a page, so the single -1 belongs to the late one.
    EXPECT_EQ(std::count(visits.begin(), visits.end(), -1), 1) << "nothing listens any more";
}

TEST_F(OAuthLoginTest, ASecondGoogleLoginCancelsTheFirstOne)
{
    auto google = container->Resolve<GoogleAuthenticationService>();
    auto first = google->OnLogIn(nullptr);
    auto firstQuery = QueryOf(LastOpened());
    auto second = google->OnLogIn(nullptr);
    // Checked without pumping: starting the second login cancels the first before the call
    // returns.
    EXPECT_TRUE(first.IsCanceled());
    // Ending the first login must not reset the status that now belongs to the second.
    EXPECT_EQ(state->Status.Value(), AuthenticationStatus::Authenticating);
    Visit(firstQuery["redirect_uri"] + "?code=x&state=" + firstQuery["state"]);
    ASSERT_TRUE(WaitForVisits(1));
    EXPECT_EQ(visits[0], -1) << "the first listener is closed";
    auto query = QueryOf(LastOpened());
    // Shows that closing the first listener left the second one working.
    Visit(query["redirect_uri"] + "?code=y&state=" + query["state"]);
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(second.GetResult(), "google-access-AT");

    // The other way to cancel: the caller keeps the source and ends the wait from outside.
    auto canceled = std::make_shared<Engine::CancellationTokenSource>();
    auto facebook = container->Resolve<FacebookAuthenticationService>()->OnLogIn(canceled);
    canceled->Cancel();
    EXPECT_TRUE(facebook.IsCanceled()) << "the caller's cancellation ends the wait";
}

TEST_F(OAuthLoginTest, AFacebookLoginTakesTheTokenFromTheCallbackAndFetchesTheProfile)
{
    auto facebook = container->Resolve<FacebookAuthenticationService>();
    Engine::LogCapture log;
    auto login = facebook->OnLogIn(std::make_shared<Engine::CancellationTokenSource>());
    EXPECT_EQ(LastOpened(),
              settings->FacebookDialogEndpoint +
                  "?client_id=fb-app&redirect_uri=https%3A%2F%2Fauth.example%2Fapi%2Fcallback&display=popup");
    EXPECT_TRUE(log.Contains("Listening.."));
    const std::string listener = "http://127.0.0.1:" + std::to_string(settings->FacebookListenerPort) + "/";
    // No token, two tokens, and a token beside an unknown parameter. All three must give 400, so
    // the order in which the browsers finish does not matter.
    Visit(listener);
    Visit(listener + "?access_token=a&access_token=b");
    Visit(listener + "?access_token=a&next=http://evil");
    ASSERT_TRUE(WaitForVisits(3));
    EXPECT_EQ(visits, (std::vector<int>{400, 400, 400}));
    EXPECT_FALSE(login.IsCompleted());

    Visit(listener + "?access_token=fb-access-FT");
    ASSERT_TRUE(Finish(login));
    EXPECT_EQ(login.GetResult(), "fb-access-FT");
    // The name is put together with the last name first: Pat and Doe become Doe Pat.
    ASSERT_TRUE(NetTesting::PumpUntil([&] { return player->PlayerData().Name == "Doe Pat"; }));
    EXPECT_EQ(player->PlayerData().Avatar, "http://fb/p.jpg");
    EXPECT_EQ(record->UserDataLogin.FacebookLogin.UserName, "Doe Pat");
    EXPECT_EQ(record->UserDataLogin.FacebookLogin.URLImage, "http://fb/p.jpg");
    EXPECT_EQ(graphAuthorization, "Bearer fb-access-FT");
    EXPECT_EQ(graphToken, "fb-access-FT");
    EXPECT_EQ(log.Count("fb-access-FT"), 0u);

    // This login opens no wait: its task is finished on return and carries an empty token.
    auto metaMask = container->Resolve<MetaMaskAuthenticationService>()->OnLogIn(nullptr);
    ASSERT_TRUE(metaMask.IsSucceeded());
    EXPECT_EQ(metaMask.GetResult(), "");
}
