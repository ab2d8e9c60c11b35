#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::Network::Login {

// The settings of the provider logins: application and client identifiers, the client secret and every
// address. None is part of the program: the settings file assets/settings/LoginConfig.json holds them and
// the environment (LANTERNFALL_ followed by the member's name in upper case with '_' between words, e.g.
// LANTERNFALL_GOOGLE_CLIENT_SECRET) replaces the file's values. The client secret is a credential: never logged.
struct LoginConfig {
    std::string GoogleClientId;
    std::string GoogleClientSecret;
    std::string GoogleAuthorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string GoogleTokenEndpoint = "https://www.googleapis.com/oauth2/v4/token";
    std::string GoogleUserInfoEndpoint = "https://www.googleapis.com/oauth2/v3/userinfo";

    std::string FacebookAppId;
    std::string FacebookDialogEndpoint = "https://www.facebook.com/v11.0/dialog/oauth";
    // The Graph "me" request; the access token is appended.
    std::string FacebookGraphApi =
        "https://graph.facebook.com/v11.0/me?fields=id%2Clink%2Cfirst_name%2Ccurrency%2Clast_name%2Cemail%2Cgender%2C"
        "locale%2Ctimezone%2Cverified%2Cpicture%2Cage_range&access_token=";
    // The authentication server's callback, its base address followed by "/api/callback".
    std::string FacebookRedirectUrl;
    // The loopback port the authentication server's callback sends the browser back to.
    uint16_t FacebookListenerPort = 5000;

    // Where the browser's reply page goes after ten seconds.
    std::string ReplyRefreshUrl = "https://www.google.com";
    // How long a login waits for the browser to come back, in seconds.
    double BrowserWaitSeconds = 300;

    static std::string SettingsFilePath();
    // Reads the settings file (a missing file keeps the defaults), then applies the environment.
    static std::shared_ptr<LoginConfig> LoadSettings();
    // FormatException naming `sourceName` and the member for malformed JSON or a value of the wrong type.
    static std::shared_ptr<LoginConfig> FromJson(std::string_view jsonText, const std::string& sourceName);
    void ApplyEnvironment();
};

} // namespace Kelvane::Scripts::Network::Login
