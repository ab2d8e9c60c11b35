/*
 * Carries a web exchange from the request to its handler or to an exception. Exchange awaits the
 * HTTP layer and PreProcess sorts the answer by status; ParseAnswer and Deliver turn a success
 * body into a record for the handler, while OnRequestError takes the code of a status-400 record.
 * Failures of transport, status or form leave as WebServiceException, so callers have one type to
 * catch for them.
 */
#include "framework/network/WebRequestProcess.h"

#include "engine/net/HttpUrl.h"
#include "framework/network/ErrorResponse.h"
#include "framework/network/WebServiceException.h"

#include <algorithm>
#include <cctype>

namespace Kelvane::Scripts::Network {

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Matches by substring in lower case: "accessToken" becomes "accesstoken" and is caught by
// "token", and so is "tokenCount". Masking too much costs a log detail; a missed name would show
// its value.
bool IsSecretMember(std::string_view name, const LocalData::Json& value)
{
    if (LocalData::LocalDataJson::IsCredentialMember(name)) {
        return true;
    }
    const std::string lower = Lower(name);
    for (const char* word : {"token", "secret", "verifier", "password", "signature"}) {
        if (lower.find(word) != std::string::npos) {
            return true;
        }
    }
    // A one-time or authorization code travels as text; error codes are numbers.
    return lower == "code" && value.is_string();
}

// Works in place, depth first. A secret member loses its whole value, even an object or array,
// while null stays visible as null. Array elements have no name of their own, so only members
// inside them can match.
void MaskSecrets(LocalData::Json& json)
{
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!it->is_null() && IsSecretMember(it.key(), *it)) {
                *it = std::string(LocalData::LocalDataJson::Mask);
            } else {
                MaskSecrets(*it);
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            MaskSecrets(element);
        }
    }
}

// A server's message as one printable line.
std::string Printable(std::string_view text, size_t limit = 256)
{
    // The limit counts bytes. Line breaks and other control bytes become spaces, while bytes from
    // 0x80 up stay, which keeps UTF-8 text readable.
    std::string line(text.substr(0, limit));
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = ' ';
        }
    }
    return line;
}

} // namespace

WebRequestProcess::WebRequestProcess(std::string uri, std::shared_ptr<ILogService> logger,
                                     std::shared_ptr<Engine::DiContainer> container)
    : Logger(std::move(logger)), Container(std::move(container)), uri(std::move(uri))
{
}

std::string WebRequestProcess::GetUri(std::string_view route) const
{
    return uri + "/" + std::string(route);
}

std::string WebRequestProcess::LoggedBody(std::string_view body)
{
    // With exceptions turned off, a body that is not JSON comes back discarded; only its size is
    // logged, since nothing in it can be masked by name.
    LocalData::Json json = LocalData::Json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        return "(" + std::to_string(body.size()) + " bytes)";
    }
    // Masking has to precede the cut: JSON cut at 512 bytes would no longer parse, and its secret
    // members could not be found.
    MaskSecrets(json);
    // Without the replace handler, dump throws on invalid UTF-8.
    std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 512) {
        text = text.substr(0, 512) + "...";
    }
    return text;
}

Engine::Task<Engine::HttpResponse> WebRequestProcess::Exchange(Engine::HttpRequest request)
{
    // Taken before the request is moved away, since the error path still needs the address.
    const std::string address = Engine::HttpUrl::ForLog(request.url);
    try {
        co_return co_await Engine::HttpClient::Main().Send(std::move(request));
    } catch (const Engine::HttpRequestException& e) {
        Logger->Log("Request " + address + " Error");
        Logger->Log("Status Code: " + std::to_string(e.StatusCode()));
        Logger->Log("Message: " + std::string(e.what()));
        Logger->Log("Content: " + (e.Content().empty() ? std::string() : LoggedBody(e.Content())));
        const bool timedOut = e.State() == Engine::HttpRequestState::TimedOut ||
                              e.State() == Engine::HttpRequestState::ConnectionTimedOut;
        throw WebServiceException(
            timedOut ? WebServiceException::Kind::TimedOut : WebServiceException::Kind::Transport, e.StatusCode(), 0,
            "Request " + address + " failed: " + std::string(Engine::ToString(e.State())) + ": " + e.what());
    }
}

// The callbacks run before the throw: an error record with Code 7 first calls onError(7), then the
// exception carries status 400 and ErrorCode() 7. If onError itself throws, that exception leaves
// instead.
void WebRequestProcess::PreProcess(const Engine::HttpResponse& response, const std::string& address,
                                   const RequestSuccess& onSuccess, const RequestError& onError)
{
    const std::string shown = Engine::HttpUrl::ForLog(address);
    if (response.IsSuccess()) {
        onSuccess(response.statusCode);
        return;
    }
    if (response.statusCode == 400) {
        LocalData::Json json = LocalData::Json::parse(response.body, nullptr, false);
        ErrorResponse error;
        bool haveRecord = false;
        // A body that is not a JSON object, or not readable as an ErrorResponse, leaves haveRecord
        // false; onError is then skipped and the exception reports error code 0.
        if (json.is_object()) {
            try {
                LocalData::LocalDataJson::FromJson(json, error, LocalData::JsonPath{});
                haveRecord = true;
            } catch (const LocalData::LocalDataFormatException&) {
                haveRecord = false;
            }
        }
        if (haveRecord) {
            Logger->Error(shown + " request receive error code: " + std::to_string(error.Code) + "-" +
                          Printable(error.Message));
            onError(error.Code);
        }
        throw WebServiceException(WebServiceException::Kind::Status, 400, haveRecord ? error.Code : 0,
                                  shown + " answered with status 400" +
                                      (haveRecord ? ", error code " + std::to_string(error.Code) : std::string()));
    }
    Logger->Error(shown + "- Request finished Successfully, but the server sent an error. Status Code: " +
                  std::to_string(response.statusCode) + "-" + Printable(response.reason) +
                  " Message: " + LoggedBody(response.body));
    throw WebServiceException(WebServiceException::Kind::Status, response.statusCode, 0,
                              shown + " answered with status " + std::to_string(response.statusCode));
}

// The common codes return before the route is used, so the handler's ErrorProcess does not see
// them. For other codes the route borrows a handler and gives it back to its pool even when
// ErrorProcess throws.
void WebRequestProcess::OnRequestError(int code, const ResponseRoute& route)
{
    switch (code) {
    case static_cast<int>(CommonErrorCode::NotFound):
        Logger->Error("Code " + std::to_string(code) + ": NotFound error");
        return;
    case static_cast<int>(CommonErrorCode::InvalidData):
        Logger->Error("Code " + std::to_string(code) + ": InvalidData error");
        return;
    case static_cast<int>(CommonErrorCode::Unknown):
        Logger->Error("Code " + std::to_string(code) + ": Unknown error");
        return;
    case static_cast<int>(CommonErrorCode::InvalidBlueprint):
        Logger->Error("Code " + std::to_string(code) + ": InvalidBlueprint error");
        return;
    default:
        break;
    }
    try {
        route.errorProcess(*Container, code);
    } catch (const MissStatusCodeException& e) {
        // Swallowed after logging, so a code without a case does not displace the
        // WebServiceException that PreProcess throws once its error callback returns.
        Logger->Error("Didn't implement status Code: " + std::to_string(code) + " for " + route.handlerName);
        Logger->Exception(e);
    }
}

LocalData::Json WebRequestProcess::ParseAnswer(const Engine::HttpResponse& response, const std::string& address)
{
    // An array or a bare number is refused like broken JSON, so callers can look up members
    // without checking the form first.
    LocalData::Json json = LocalData::Json::parse(response.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        const std::string message = Engine::HttpUrl::ForLog(address) + " answered with status " +
                                    std::to_string(response.statusCode) + " and a body that is not a JSON object";
        Logger->Error(message);
        throw WebServiceException(WebServiceException::Kind::MalformedAnswer, response.statusCode, 0, message);
    }
    return json;
}

void WebRequestProcess::Deliver(const ResponseRoute& route, const LocalData::Json& payload,
                                const IHttpRequestData& request, const std::string& address)
{
    // The record is read before a handler is taken, so an unreadable payload leaves the pool
    // untouched. Other exceptions from the handler pass through unchanged.
    try {
        route.process(*Container, payload, request);
    } catch (const LocalData::LocalDataFormatException& e) {
        const std::string message = Engine::HttpUrl::ForLog(address) + " answered with a record " + route.handlerName +
                                    " cannot read: " + e.what();
        Logger->Error(message);
        throw WebServiceException(WebServiceException::Kind::MalformedAnswer, 200, 0, message);
    }
}

} // namespace Kelvane::Scripts::Network
