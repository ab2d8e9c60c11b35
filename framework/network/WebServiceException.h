#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::Network {

// A request that did not end in a success answer: the transport failed or timed out, the server answered
// with a failing status (after its error code went to the handler), or a success answer could not be
// read. The message names the address without its query and never holds a body, a header or a token.
class WebServiceException : public Engine::IOException {
public:
    enum class Kind { Transport, TimedOut, Status, MalformedAnswer };

    WebServiceException(Kind kind, int statusCode, int errorCode, const std::string& message)
        : Engine::IOException(message), kind(kind), statusCode(statusCode), errorCode(errorCode)
    {
    }
    const char* TypeName() const noexcept override { return "WebServiceException"; }

    Kind FailureKind() const { return kind; }
    // The answer's status, or 0 when none came.
    int StatusCode() const { return statusCode; }
    // The Code of a status-400 error body, or 0.
    int ErrorCode() const { return errorCode; }

private:
    Kind kind;
    int statusCode;
    int errorCode;
};

// A handler's ErrorProcess has no case for the code it was given.
class MissStatusCodeException : public Engine::Exception {
public:
    MissStatusCodeException() : Engine::Exception("") {}
    const char* TypeName() const noexcept override { return "MissStatusCodeException"; }
};

} // namespace Kelvane::Scripts::Network
