/*
 * Runs the Google login as an authorization code flow with PKCE. RunLogIn creates a state and a
 * verifier, starts a loopback listener, opens the browser and waits for an answer that carries the
 * same state. performCodeExchange then trades the code and the verifier for an access token, and
 * userinfoCall fetches name and picture without holding up the login. CancelHttp ends a login that
 * is waiting, and each new login calls it first, so tokenSource belongs to one login at a time.
 */
#include "framework/network/login/GoogleAuthenticationService.h"

#include "engine/core/Base64.h"
#include "engine/core/Digest.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SecureRandom.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpUrl.h"
#include "engine/platform/Application.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "framework/network/WebRequestProcess.h"
#include "framework/network/login/OAuthRequests.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Kelvane::Scripts::Network::Login {

namespace {

// The parameters an authorization answer may carry (RFC 6749 4.1.2 and 4.1.2.1, RFC 9207, and those the
// provider adds).
const std::set<std::string>& AnswerParameters()
{
    static const std::set<std::string> names{"code",         "state", "scope", "authuser",          "prompt",
                                             "hd",           "iss",   "error", "error_description", "error_uri",
                                             "session_state"};
    return names;
}

bool SameText(const std::string& a, const std::string& b)
{
    // Compared in full whatever the contents, so the answer's timing tells nothing about `b`.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    // Positions past the end of b are compared with 0. The size test above is what refuses "ab"
    // against "abc": no byte of the loop differs, but difference already starts at 1.
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    }
    return difference == 0;
}

// Text from the browser as one short printable line for the log.
std::string Printable(std::string_view text)
{
    std::string line(text.substr(0, 64));
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Works on single bytes: a line break becomes one question mark, so the text cannot start
        // a new log line, and a two-byte UTF-8 letter becomes two.
        if (byte < 0x20 || byte >= 0x7f) {
            c = '?';
        }
    }
    return line;
}

std::string ErrorPage(const char* text)
{
    return std::string("<html><head><meta charset=\"utf-8\"></head><body>") + text + "</body></html>";
}

// A JSON object's text member, or "" (other members may be numbers or booleans).
std::string TextMember(const nlohmann::json& json, const char* name)
{
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// tokenSource is set from the start because CancelHttp, the first step of each login, uses it
// without a null check.
GoogleAuthenticationService::GoogleAuthenticationService(std::shared_ptr<LoginConfig> settings)
    : BaseAuthenticationService(std::move(settings)), tokenSource(std::make_shared<Engine::CancellationTokenSource>())
{
}

// Turns standard Base64 into its URL form, which needs no escaping in a query. The bytes FB FF
// encode to "+/8=" and end as "-_8".
std::string GoogleAuthenticationService::base64urlencodeNoPadding(std::string_view bytes)
{
    std::string text = Engine::Base64::Encode(bytes);
    for (char& c : text) {
        if (c == '+') {
            c = '-';
        } else if (c == '/') {
            c = '_';
        }
    }
    std::erase(text, '=');
    return text;
}

// The length counts random bytes, not characters: 32 bytes give 44 Base64 characters with one
// padding sign, so 43 remain. That is the shortest verifier PKCE allows, so the 32 used for it
// must not be lowered.
std::string GoogleAuthenticationService::randomDataBase64url(std::size_t length)
{
    return base64urlencodeNoPadding(Engine::SecureRandom::Bytes(length));
}

std::string GoogleAuthenticationService::sha256(std::string_view text)
{
    return Engine::Digest::Sha256(text);
}

void GoogleAuthenticationService::CancelHttp()
{
    StopListening();
    tokenSource->Cancel();
    // A canceled source stays canceled, so without a new one the next login's wait would end at
    // once.
    tokenSource = std::make_shared<Engine::CancellationTokenSource>();
}

Engine::Task<std::string> GoogleAuthenticationService::OnLogIn(std::shared_ptr<Engine::CancellationTokenSource>)
{
    return RunLogIn(lifetime.Token());
}

Engine::Task<std::string> GoogleAuthenticationService::RunLogIn(Engine::LifetimeToken owner)
{
    // The login under way, if any, ends first (its wait is canceled), then this one starts.
    CancelHttp();
    DataLoginServices->Status.SetValue(AuthenticationStatus::Authenticating);
    AccessToken.clear();
    // The state ties the browser's answer to this login. The verifier stays in this process until
    // the code exchange; only its hash travels through the browser.
    const std::string state = randomDataBase64url(32);
    const std::string codeVerifier = randomDataBase64url(32);
    // The hash is taken over the verifier's text, not over the random bytes behind it, since the
    // token endpoint hashes the text it receives.
    const std::string codeChallenge = base64urlencodeNoPadding(sha256(codeVerifier));
    const std::string reply = ReplyPage();
    auto log = Logger;
    try {
        // Port 0 lets the system pick a free port, so the redirect address can be built only after
        // the listener exists. The handler works on copies of state, page and logger.
        Http = std::make_unique<Engine::LoopbackListener>(
            0, "/", [state, reply, log](const Engine::LoopbackRequest& request) {
                using Verdict = Engine::LoopbackListener::Verdict;
                for (const auto& [name, value] : request.query) {
                    // An unknown name or a repeated one refuses the whole request: with two "code"
                    // values the count is 2, and it would be unclear which one to use.
                    if (AnswerParameters().count(name) == 0 || request.Count(name) != 1) {
                        return Verdict{false, {400, ErrorPage("This sign-in answer is not valid.")}};
                    }
                }
                // Checked before error and code are looked at, so even an error answer can end the
                // wait only with the right state.
                const std::string* received = request.Find("state");
                if (received == nullptr || !SameText(*received, state)) {
                    log->Log("Received request with invalid state (" + Printable(received ? *received : "") + ")");
                    return Verdict{false, {400, ErrorPage("This sign-in answer does not belong to this sign-in.")}};
                }
                // An accepted request therefore has an error, a code or both, which the steps
                // after the wait rely on.
                if (request.Find("error") == nullptr && request.Find("code") == nullptr) {
                    return Verdict{false, {400, ErrorPage("This sign-in answer is not valid.")}};
                }
                return Verdict{true, {200, reply}};
            });
    } catch (const Engine::IOException& e) {
        Fail(std::string("Google login: ") + e.what());
        co_return std::string();
    }
    // Kept in a variable because the token request must repeat exactly the redirect address of the
    // authorization request.
    const std::string redirectURI = "http://127.0.0.1:" + std::to_string(Http->Port()) + "/";
    // State and challenge go in unescaped: base64url text has only letters, digits, '-' and '_'.
    const std::string authorizationRequest =
        settings->GoogleAuthorizationEndpoint + "?response_type=code&scope=openid%20profile%20email&redirect_uri=" +
        Engine::HttpUrl::EscapeDataString(redirectURI) +
        "&client_id=" + Engine::HttpUrl::EscapeDataString(settings->GoogleClientId) + "&state=" + state +
        "&code_challenge=" + codeChallenge + "&code_challenge_method=S256";
    Engine::Application::OpenURL(authorizationRequest);

    Engine::LoopbackRequest request;
    auto wait = WaitForBrowser(tokenSource->Token());
    try {
        request = co_await std::move(wait);
    } catch (const Engine::LoopbackTimeoutException&) {
        Fail("Google login: the browser did not come back in time");
        co_return std::string();
    } catch (const Engine::OperationCanceledException&) {
        // The state is reset before the rethrow, so the caller sees a canceled task and not an
        // empty token.
        Fail("Google login: canceled");
        throw;
    }
    // Tested first, so an answer with both an error and a code counts as refused. Past this block
    // a code must be present, which makes the dereference below valid.
    if (const std::string* error = request.Find("error")) {
        Fail("OAuth authorization error: " + Printable(*error) + ".");
        co_return std::string();
    }
    auto exchange = performCodeExchange(*request.Find("code"), codeVerifier, redirectURI);
    std::string token = co_await std::move(exchange);
    // Empty stands for a failed transport, a refusal by the server or an answer without a text
    // access_token.
    if (token.empty()) {
        Fail("Google login: the authorization code gave no access token");
        co_return std::string();
    }
    AccessToken = token;
    // Not awaited, so name and picture may arrive after the token was returned, and a failure
    // there does not undo the login.
    userinfoCall(AccessToken).Forget();
    co_return AccessToken;
}

Engine::Task<std::string> GoogleAuthenticationService::performCodeExchange(std::string code, std::string codeVerifier,
                                                                           std::string redirectURI)
{
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = settings->GoogleTokenEndpoint;
    request.timeoutSeconds = OAuthRequests::Timeout;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", OAuthRequests::Accept}};
    // FormEncode gets the raw values. The verifier lets the server check that this request comes
    // from whoever sent the challenge.
    request.body = Engine::HttpUrl::FormEncode({{"code", code},
                                                {"redirect_uri", redirectURI},
                                                {"client_id", settings->GoogleClientId},
                                                {"code_verifier", codeVerifier},
                                                {"client_secret", settings->GoogleClientSecret},
                                                {"scope", ""},
                                                {"grant_type", "authorization_code"}});
    // Holds its own reference to the logger, so the code after the wait uses locals only and no
    // member of the service.
    auto log = Logger;
    Engine::HttpResponse response;
    auto sent = Engine::HttpClient::Main().Send(std::move(request));
    try {
        response = co_await std::move(sent);
    } catch (const Engine::HttpRequestException&) {
        // Transport failures become an empty token, which RunLogIn turns into Fail.
        co_return std::string();
    }
    if (!response.IsSuccess()) {
        // The reason phrase can be empty, as HTTP/2 has none; the status code is logged instead.
        log->Log("HTTP: " + (response.reason.empty() ? std::to_string(response.statusCode) : response.reason));
        log->Log(WebRequestProcess::LoggedBody(response.body));
        co_return std::string();
    }
    // With exceptions turned off, the parser marks bad input as discarded, so one test covers both
    // broken JSON and JSON that is not an object.
    nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        throw Engine::FormatException("the token endpoint's answer is not a JSON object");
    }
    co_return TextMember(answer, "access_token");
}

// Takes the token by value because the task runs on after its caller has moved on.
Engine::Task<void> GoogleAuthenticationService::userinfoCall(std::string token)
{
    co_await Engine::BindLifetime(lifetime.Token());
    Logger->Log("Making API Call to Userinfo...");
    auto get = OAuthRequests::GetWithToken(settings->GoogleUserInfoEndpoint, token);
    const std::string body = co_await std::move(get);
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // Checked before anything is written, so a bad answer leaves the earlier name and picture in
    // place. Only presence is tested: a null picture passes and is stored as an empty text.
    if (answer.is_discarded() || !answer.is_object() || !answer.contains("name") || !answer.contains("picture")) {
        throw Engine::FormatException("the user information answer has no name or picture");
    }
    const std::string name = TextMember(answer, "name");
    const std::string picture = TextMember(answer, "picture");
    // Name and picture go to two places, the Google entry of the local data and the current
    // player's data, which should stay in step.
    localData->UserDataLogin.GoogleLogin.UserName = name;
    localData->UserDataLogin.GoogleLogin.URLImage = picture;
    playerData().Name = name;
    playerData().Avatar = picture;
}

} // namespace Kelvane::Scripts::Network::Login
