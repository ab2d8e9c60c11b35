#pragma once

#include "engine/async/Task.h"
#include "engine/net/HttpClient.h"

#include <string>

namespace Kelvane::Scripts::Network::Login {

// The plain provider requests of the logins: the accept value they send, a bearer GET, and the reading of
// an answer as a JSON object.
class OAuthRequests {
public:
    OAuthRequests() = delete;

    static constexpr const char* Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
    static constexpr double Timeout = 30;

    // GET `url` with "Authorization: Bearer <token>"; the answer's body. WebServiceException for a failing
    // status or a transport failure.
    static Engine::Task<std::string> GetWithToken(std::string url, std::string token);
};

} // namespace Kelvane::Scripts::Network::Login
