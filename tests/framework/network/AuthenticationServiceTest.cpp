/*
 * Runs the authentication service against a local HTTP server with a replaceable canned answer,
 * and checks what ends up in the shared state: the login status, the saved record and the player's
 * data. A test chooses the answer and the kind of login, sends a request through the service and
 * waits until its task has finished, whether it succeeded or not. The server handles requests on
 * its own threads, so the answer is handed over under a mutex. Several tables reuse one fixture
 * for many cases, which is why state is reset inside their loops.
 */
#include "NetworkTestSupport.h"

#include "engine/core/Log.h"
#include "framework/network/WebServiceException.h"
#include "framework/network/login/AuthenticationService.h"
#include "framework/network/login/DataLoginServices.h"
#include "framework/network/login/LoginConfig.h"
#include "framework/network/login/LoginHttpRequest.h"
#include "framework/network/login/SendOTPRequest.h"
#include "framework/network/login/ServicesLoginInstaller.h"
#include "framework/network/records/LoginRequestData.h"
#include "framework/network/records/LoginResponseData.h"
#include "framework/network/records/RefreshTokenRequestData.h"
#include "framework/network/records/SendOtpRequestData.h"
#include "framework/network/records/SendOtpResponseData.h"
#include "framework/network/records/VerifyOtpRequestData.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace Kelvane::Scripts;
using namespace Kelvane::Scripts::Network;
using namespace Kelvane::Scripts::Network::Login;
using Kelvane::Scripts::LocalData::TypeLogIn;

namespace {

// A complete successful answer, joined from adjacent literals into one JSON object. It is the
// server's default reply and also the body of the time-out case.
constexpr const char* Tokens = R"({"JwtToken":"jwt-AAA","RefreshToken":"refresh-BBB","ExpirationTime":1893456000,)"
                               R"("WalletAddress":"0xwallet","Email":"p@example.com","Fullname":"Pat Doe",)"
                               R"("Picture":"http://pic/p.png"})";

class AuthenticationServiceTest : public NetworkTesting::NetworkFixture {
protected:
    // Adds the login services to the bindings of the base fixture, so that SetUp can resolve them
    // after Build.
    void InstallMore() override
    {
        container->Bind<LoginConfig>().FromInstance(std::make_shared<LoginConfig>()).AsSingle();
        container->Install<ServicesLoginInstaller>();
    }

    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The pattern catches every POST below /auth/, so one handler serves login, refresh and
        // one-time code requests and records which path was used.
        server.Server().Post(R"(/auth/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::pair<int, std::string> reply;
            {
                // The lock covers just the copying. It is released before a possible stall, so a
                // test calling Answer is not blocked by a waiting request.
                std::lock_guard lock(mutex);
                lastPath = request.path;
                lastBody = request.body;
                sawVersion = request.has_header("game-version");
                reply = answer;
            }
            // A negative status is no HTTP code but a signal to hold the reply back until the test
            // releases it; after that, the answer goes out as a normal 200.
            if (reply.first < 0) {
                Stall();
                reply.first = 200;
            }
            response.status = reply.first;
            response.set_content(reply.second, "application/json");
        });
        server.Start();
        // The service receives its address through its constructor, so the server must be running
        // and the configuration filled in before Build and the resolves below.
        serverConfig->AuthServer = server.Url("/auth");
        Build();
        auth = container->Resolve<AuthenticationService>();
        state = container->Resolve<DataLoginServices>();
        record = container->Resolve<LocalData::KelvaneLocalData>();
        player = container->Resolve<PlayerState>();
    }

    // The answer stays in force for all later requests until it is replaced.
    void Answer(int status, std::string body)
    {
        std::lock_guard lock(mutex);
        answer = {status, std::move(body)};
    }

    // H is the request handler and T the type the answer is read into. The returned task has
    // finished but may have failed, so callers check its outcome themselves.
    template <class H, class T> Engine::Task<void> Send(std::shared_ptr<const IHttpRequestData> request)
    {
        auto task = auth->SendAsync<H, T>(std::move(request));
        EXPECT_TRUE(Finish(task));
        return task;
    }

    Engine::Task<void> Login(TypeLogIn kind, std::shared_ptr<const IHttpRequestData> request)
    {
        // Set before sending because the kind decides where the player's name comes from and what
        // error code 2 means.
        state->currentTypeLogin = kind;
        return Send<LoginHttpRequest, LoginResponseData>(std::move(request));
    }

    std::shared_ptr<AuthenticationService> auth;
    std::shared_ptr<DataLoginServices> state;
    std::shared_ptr<LocalData::KelvaneLocalData> record;
    std::shared_ptr<PlayerState> player;
    std::mutex mutex;
    // Starts as a success, so a test that never calls Answer sees a working login.
    std::pair<int, std::string> answer{200, Tokens};
    std::string lastPath, lastBody;
    bool sawVersion = false;
};

} // namespace

TEST_F(AuthenticationServiceTest, EveryKindOfLoginStoresTheTokensAndMarksThePlayerAuthenticated)
{
    record->UserDataLogin.GoogleLogin.UserName = "Google Name";
    record->UserDataLogin.GoogleLogin.URLImage = "http://google/pic";
    // Differs on purpose from the "Pat Doe" in the server's answer, so the name that reaches the
    // player shows which source was used.
    record->UserDataLogin.FacebookLogin.UserName = "Doe Pat";
    record->UserDataLogin.FacebookLogin.URLImage = "http://fb/pic";

    auto device = std::make_shared<LoginRequestData>();
    device->DeviceToken = "device-123";
    auto google = std::make_shared<LoginRequestData>();
    // Each login request fills in one token; the others must appear as null in the body, not be
    // left out.
    google->GgToken = "gg-provider-token";
    auto facebook = std::make_shared<LoginRequestData>();
    facebook->FbToken = "fb-provider-token";
    auto otp = std::make_shared<VerifyOtpRequestData>();
    otp->Email = "p@example.com";
    otp->Code = "246810";
    auto refresh = std::make_shared<RefreshTokenRequestData>();
    refresh->RefreshToken = "refresh-old";

    struct Case {
        const char* name;
        TypeLogIn kind;
        std::shared_ptr<const IHttpRequestData> request;
        const char* path;
        const char* body;
        // The login kind expected in the record afterwards, which need not equal the kind set
        // before sending.
        TypeLogIn lastLogin;
        const char* playerName;
        const char* playerAvatar;
    };
    // The order matters. Refresh runs with kind None but expects OTPCode, because the last login
    // is carried over from the one-time code case before it and is not reset in the loop. The
    // device case stores None and leaves the player's name and avatar empty.
    const Case cases[] = {
        {"device", TypeLogIn::None, device, "/auth/login/authentication",
         R"({"DeviceToken":"device-123","FbToken":null,"GgToken":null})", TypeLogIn::None, "", ""},
        {"google", TypeLogIn::Google, google, "/auth/login/authentication",
         R"({"DeviceToken":null,"FbToken":null,"GgToken":"gg-provider-token"})", TypeLogIn::Google, "Google Name",
         "http://google/pic"},
        {"facebook", TypeLogIn::Facebook, facebook, "/auth/login/authentication",
         R"({"DeviceToken":null,"FbToken":"fb-provider-token","GgToken":null})", TypeLogIn::Facebook, "Doe Pat",
         "http://fb/pic"},
        {"one-time code", TypeLogIn::OTPCode, otp, "/auth/otp/verify", R"({"Email":"p@example.com","Code":"246810"})",
         TypeLogIn::OTPCode, "Pat Doe", "http://pic/p.png"},
        {"refresh", TypeLogIn::None, refresh, "/auth/login/refresh", R"({"RefreshToken":"refresh-old"})",
         TypeLogIn::OTPCode, "Pat Doe", "http://pic/p.png"},
    };
    // Opened before the loop so that it collects the log of all the logins for the check at the
    // end.
    Engine::LogCapture log;
    for (const Case& c : cases) {
        // Without this reset, the tokens from the previous case would satisfy the checks below.
        record->ServerToken = {};
        state->Status.SetValue(AuthenticationStatus::NonAuthen);
        auto task = Login(c.kind, c.request);
        ASSERT_TRUE(task.IsSucceeded()) << c.name;
        EXPECT_EQ(lastPath, c.path) << c.name;
        EXPECT_EQ(lastBody, c.body) << c.name << ": the bare record, no envelope";
        EXPECT_FALSE(sawVersion) << c.name;
        EXPECT_EQ(record->ServerToken.JwtToken, "jwt-AAA") << c.name;
        EXPECT_EQ(record->ServerToken.RefreshToken, "refresh-BBB") << c.name;
        EXPECT_EQ(record->ServerToken.ExpirationTime, 1893456000) << c.name;
        EXPECT_EQ(record->ServerToken.WalletAddress, "0xwallet") << c.name;
        EXPECT_EQ(record->UserDataLogin.LastLogin, c.lastLogin) << c.name;
        EXPECT_EQ(player->PlayerData().Name, c.playerName) << c.name;
        EXPECT_EQ(player->PlayerData().Avatar, c.playerAvatar) << c.name;
        EXPECT_EQ(state->Status.Value(), AuthenticationStatus::Authenticated) << c.name;
        // Looks at the stored text instead of the object in memory, so the login itself must have
        // written the record.
        EXPECT_NE(preferences->GetString("LD-KelvaneLocalData").find("jwt-AAA"), std::string::npos)
            << c.name << ": saved at once";
    }
    // Covers tokens that came back from the server as well as those sent in the requests; none of
    // them may appear in the log.
    for (const char* secret :
         {"jwt-AAA", "refresh-BBB", "refresh-old", "gg-provider-token", "fb-provider-token", "device-123", "246810"}) {
        EXPECT_EQ(log.Count(secret), 0u) << secret;
    }
}

TEST_F(AuthenticationServiceTest, AFailedLoginStoresNothingAndLeavesThePlayerUnauthenticated)
{
    auto request = std::make_shared<LoginRequestData>();
    request->DeviceToken = "device";
    struct Case {
        const char* name;
        int status;
        const char* body;
        AuthenticationStatus expected;
    };
    // Each case has its own trap. The 500 answer carries a token that must be ignored, the "no
    // token" answer is valid JSON with a name that must not reach the player, and the time-out
    // body would be a full success if it arrived in time.
    const Case cases[] = {
        {"server error", 500, R"({"JwtToken":"jwt-leak"})", AuthenticationStatus::NonAuthen},
        {"malformed answer", 200, "<html>", AuthenticationStatus::NonAuthen},
        {"wrong types", 200, R"({"JwtToken":42})", AuthenticationStatus::NonAuthen},
        {"no token", 200, R"({"JwtToken":"","Fullname":"Someone"})", AuthenticationStatus::NonAuthen},
        {"time-out", -1, Tokens, AuthenticationStatus::FailWithNoInternetOrTimeout},
    };
    for (const Case& c : cases) {
        record->ServerToken = {};
        player->PlayerData().Name.clear();
        state->Status.SetValue(AuthenticationStatus::NonAuthen);
        Answer(c.status, c.body);
        // The short limit makes the stalled case end quickly, while the others get 5 seconds so
        // that a slow machine does not turn them into time-outs.
        auth->timeout = c.status < 0 ? 0.3 : 5;
        // A one-time code login would copy the name from the answer to the player, so this kind
        // would expose data stored by mistake.
        auto task = Login(TypeLogIn::OTPCode, request);
        // Set after Login has returned, when the time-out has already happened; released earlier,
        // the answer could still arrive in time and the login would succeed.
        release = c.status < 0;
        EXPECT_TRUE(task.IsFaulted()) << c.name << ": a failed login is no success";
        EXPECT_EQ(state->Status.Value(), c.expected) << c.name;
        // The token must be absent, not merely empty, even when the server sent an empty string.
        EXPECT_FALSE(record->ServerToken.JwtToken.has_value()) << c.name;
        EXPECT_TRUE(player->PlayerData().Name.empty()) << c.name;
        EXPECT_FALSE(preferences->HasKey("LD-KelvaneLocalData")) << c.name;
    }

    serverConfig->AuthServer = "http://127.0.0.1:" + std::to_string(NetTesting::ClosedPort());
    // A new service is built because the existing one keeps the address it was constructed with.
    // It shares the same state object, so the status can be read in the same place.
    AuthenticationService refused(serverConfig->AuthServer, container->Resolve<ILogService>(), container, state,
                                  record);
    // The time-out case left this very status behind, so without the reset the last check could
    // pass for the wrong reason.
    state->Status.SetValue(AuthenticationStatus::NonAuthen);
    auto task = refused.SendAsync<LoginHttpRequest, LoginResponseData>(request);
    ASSERT_TRUE(Finish(task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(state->Status.Value(), AuthenticationStatus::FailWithNoInternetOrTimeout);
}

TEST_F(AuthenticationServiceTest, ErrorCodesSetTheirStatus)
{
    auto request = std::make_shared<LoginRequestData>();
    struct Case {
        int code;
        TypeLogIn kind;
        AuthenticationStatus expected;
    };
    // Code 2 depends on the login kind: Google gives the Google status, while Facebook and None
    // both give the Facebook one. Codes 1 and 99 expect the status that was set before the call.
    const Case cases[] = {
        {1, TypeLogIn::None, AuthenticationStatus::Authenticating},
        {2, TypeLogIn::Google, AuthenticationStatus::FailWithGoogleToken},
        {2, TypeLogIn::Facebook, AuthenticationStatus::FailWithFbToken},
        {2, TypeLogIn::None, AuthenticationStatus::FailWithFbToken},
        {3, TypeLogIn::None, AuthenticationStatus::InvalidRefreshToken},
        {4, TypeLogIn::None, AuthenticationStatus::RefreshTokenNotFound},
        {5, TypeLogIn::OTPCode, AuthenticationStatus::InvalidOTP},
        {6, TypeLogIn::OTPCode, AuthenticationStatus::InvalidEmail},
        {99, TypeLogIn::None, AuthenticationStatus::Authenticating},
    };
    for (const Case& c : cases) {
        state->Status.SetValue(AuthenticationStatus::Authenticating);
        Answer(400, R"({"Code":)" + std::to_string(c.code) + "}");
        // A fresh capture in each round ties the message checked below to this case alone.
        Engine::LogCapture log;
        auto task = Login(c.kind, request);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_EQ(state->Status.Value(), c.expected) << c.code;
        if (c.code == 99) {
            // An unknown code is reported with its number and the name of the request handler.
            EXPECT_TRUE(log.Contains("Didn't implement status Code: 99 for LoginHttpRequest"));
        }
    }
}

TEST_F(AuthenticationServiceTest, AOneTimeCodeRequestSetsTheSendStatus)
{
    auto request = std::make_shared<SendOtpRequestData>();
    request->Email = "p@example.com";
    Answer(200, R"({"Status":1,"Code":"sent"})");
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    ASSERT_TRUE((Send<SendOTPRequest, SendOtpResponseData>(request).IsSucceeded()));
    EXPECT_EQ(lastPath, "/auth/otp/send");
    EXPECT_EQ(state->SendCodeStatus.Value(), SendCodeStatus::Sent);

    // The codes have their own meaning for this request: 2 is too many requests here but a bad
    // provider token for a login. The unknown 42 leaves the status at None.
    const std::pair<int, SendCodeStatus> codes[] = {
        {0, SendCodeStatus::EmailIsInvalid}, {1, SendCodeStatus::EmailIsInvalid},  {2, SendCodeStatus::TooManyRequest},
        {6, SendCodeStatus::EmailIsInvalid}, {11, SendCodeStatus::EmailIsInvalid}, {42, SendCodeStatus::None}};
    for (const auto& [code, expected] : codes) {
        // Neighbouring cases expect the same status, so without this reset a code that did nothing
        // would still pass.
        state->SendCodeStatus.SetValue(SendCodeStatus::None);
        Answer(400, R"({"Code":)" + std::to_string(code) + "}");
        auto task = Send<SendOTPRequest, SendOtpResponseData>(request);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_EQ(state->SendCodeStatus.Value(), expected) << code;
    }
}
