#pragma once

#include "framework/network/login/BaseAuthenticationService.h"

#include <string>
#include <string_view>

namespace Kelvane::Scripts::Network::Login {

// The Google login: the OAuth 2.0 authorization-code flow for installed applications (RFC 8252) with
// PKCE S256 (RFC 7636). The browser comes back to a listener bound once on 127.0.0.1 and a free port; the
// code is exchanged for an access token with the verifier; then the player's name and picture are fetched.
//
// The listener takes only a request for "/" whose parameters each appear once, are among those an
// authorization answer carries, and include the `state` this login sent; anything else gets an error page
// and the login keeps waiting.
class GoogleAuthenticationService : public BaseAuthenticationService {
public:
    using Inject = Engine::Inject<Engine::Optional<LoginConfig>>;
    explicit GoogleAuthenticationService(std::shared_ptr<LoginConfig> settings);

    Engine::Task<std::string> OnLogIn(std::shared_ptr<Engine::CancellationTokenSource> cancellation) override;
    // Stops a listening listener and cancels the wait of the login under way.
    void CancelHttp();

    // The access token for `code`, or "" when the token endpoint refuses (logged) or cannot be reached.
    Engine::Task<std::string> performCodeExchange(std::string code, std::string codeVerifier, std::string redirectURI);
    // Fetches the player's name and picture; fails when the answer cannot be read.
    Engine::Task<void> userinfoCall(std::string token);

    // `length` secure random bytes as unpadded base64url (32 bytes give 43 characters).
    static std::string randomDataBase64url(std::size_t length);
    // Base64 with '-' for '+', '_' for '/', and no '='.
    static std::string base64urlencodeNoPadding(std::string_view bytes);
    // SHA-256 of the text's bytes.
    static std::string sha256(std::string_view text);

private:
    Engine::Task<std::string> RunLogIn(Engine::LifetimeToken owner);

    std::shared_ptr<Engine::CancellationTokenSource> tokenSource;
};

} // namespace Kelvane::Scripts::Network::Login
