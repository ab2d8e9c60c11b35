/*
 * Converts between hub messages and MessagePack arrays, holding no state between calls. On the way
 * out, Invocation or Ping builds the array and Frame encodes it behind a length prefix. On the way
 * in, Parse takes a payload whose prefix is already removed, decodes it and picks the HubMessage
 * alternative from the first element. The helpers At, OptionalString and Read turn an absent or
 * mistyped element into a HubProtocolException naming the message kind.
 */
#include "engine/net/HubProtocol.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

constexpr std::int64_t InvocationType = 1;
constexpr std::int64_t CompletionType = 3;
constexpr std::int64_t PingType = 6;
constexpr std::int64_t CloseType = 7;

constexpr std::int64_t ErrorResult = 1;
constexpr std::int64_t VoidResult = 2;
constexpr std::int64_t NonVoidResult = 3;

// Declared [[noreturn]] because Read has no return after its catch block.
[[noreturn]] void Invalid(const char* message)
{
    throw HubProtocolException(std::string("Invalid ") + message + " message");
}

// Checks only that the element exists, so arrays longer than expected are accepted. The reference
// points into `items` and is valid only as long as that array.
const MessagePackValue& At(const MessagePackValue::Array& items, std::size_t index, const char* message)
{
    if (index >= items.size()) {
        Invalid(message);
    }
    return items[index];
}

std::optional<std::string> OptionalString(const MessagePackValue& value, const char* message)
{
    if (value.IsNil()) {
        return std::nullopt;
    }
    if (value.GetType() != MessagePackValue::Type::String) {
        Invalid(message);
    }
    return value.AsString();
}

template <class T> T Read(const MessagePackValue& value, const char* message)
{
    try {
        return value.As<T>();
    } catch (const FormatException&) {
        Invalid(message);
    }
}

} // namespace

std::vector<std::uint8_t> HubProtocol::HandshakeRequest()
{
    static constexpr std::string_view text = R"({"protocol":"messagepack","version":1})";
    std::vector<std::uint8_t> out(text.begin(), text.end());
    out.push_back(RecordSeparator);
    return out;
}

std::optional<std::string> HubProtocol::ParseHandshakeResponse(std::string_view text)
{
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so bad JSON and a non-object such as `[]` both end in the throw below.
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (!answer.is_object()) {
        throw HubProtocolException("The handshake answer is not a JSON object");
    }
    const auto error = answer.find("error");
    // Both `{}` and `{"error":null}` mean accepted. An empty error string still counts as a
    // refusal, since the optional then holds a value.
    if (error == answer.end() || error->is_null()) {
        return std::nullopt;
    }
    if (!error->is_string()) {
        throw HubProtocolException("The handshake answer's error is not a text");
    }
    return error->get<std::string>();
}

void HubProtocol::WriteFrame(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>& out)
{
    std::size_t length = payload.size();
    // Runs at least once, so an empty payload still gets its one prefix byte 0. A length of 200 is
    // written as 0xC8 0x01: the low seven bits are 72, plus the continuation bit, then 200 >> 7 =
    // 1.
    do {
        std::uint8_t byte = length & 0x7F;
        length >>= 7;
        if (length > 0) {
            byte |= 0x80;
        }
        out.push_back(byte);
    } while (length > 0);
    out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<std::uint8_t> HubProtocol::Frame(const MessagePackValue& message)
{
    const std::vector<std::uint8_t> payload = message.Encode();
    std::vector<std::uint8_t> out;
    // Five prefix bytes carry 35 bits of length; the reserve only spares reallocations.
    out.reserve(payload.size() + 5);
    WriteFrame(payload, out);
    return out;
}

MessagePackValue HubProtocol::Invocation(const HubInvocation& invocation)
{
    return MessagePackValue::Array{
        InvocationType,
        MessagePackValue::Map{},
        invocation.invocationId ? MessagePackValue(*invocation.invocationId) : MessagePackValue(),
        invocation.target,
        invocation.arguments,
        MessagePackValue::Array{},
    };
}

MessagePackValue HubProtocol::Ping()
{
    return MessagePackValue::Array{PingType};
}

HubMessage HubProtocol::Parse(std::span<const std::uint8_t> payload)
{
    MessagePackValue message;
    try {
        message = MessagePackValue::Decode(payload);
    } catch (const FormatException& e) {
        throw HubProtocolException(std::string("A hub message is not valid MessagePack: ") + e.what());
    }
    // The order of the tests matters: the value is read as an array only once its type is known,
    // and element 0 only once the array is not empty.
    if (message.GetType() != MessagePackValue::Type::Array || message.AsArray().empty() ||
        message.AsArray()[0].GetType() != MessagePackValue::Type::Integer) {
        throw HubProtocolException("A hub message is not an array led by its type");
    }
    const MessagePackValue::Array& items = message.AsArray();
    const std::int64_t type = Read<std::int64_t>(items[0], "hub");
    switch (type) {
    case InvocationType: {
        // [1, headers, id, target, arguments, stream ids?]
        HubInvocation invocation;
        // The headers at index 1 and any stream ids at index 5 are not looked at, so their content
        // cannot make the message invalid.
        invocation.invocationId = OptionalString(At(items, 2, "Invocation"), "Invocation");
        invocation.target = Read<std::string>(At(items, 3, "Invocation"), "Invocation");
        invocation.arguments = Read<MessagePackValue::Array>(At(items, 4, "Invocation"), "Invocation");
        return invocation;
    }
    case CompletionType: {
        // [3, headers, id, kind, error or result?]
        HubCompletion completion;
        completion.invocationId = Read<std::string>(At(items, 2, "Completion"), "Completion");
        // The kind decides whether a fifth element is required: `[3, {}, "7", 2]` is complete and
        // leaves both `error` and `result` at their defaults, while the same array with kind 3 is
        // invalid.
        const std::int64_t kind = Read<std::int64_t>(At(items, 3, "Completion"), "Completion");
        if (kind == ErrorResult) {
            completion.error = Read<std::string>(At(items, 4, "Completion"), "Completion");
        } else if (kind == NonVoidResult) {
            completion.result = At(items, 4, "Completion");
        } else if (kind != VoidResult) {
            Invalid("Completion");
        }
        return completion;
    }
    case PingType:
        return HubPing{};
    case CloseType: {
        // [7, error, allowReconnect?]
        HubClose close;
        close.error = OptionalString(At(items, 1, "Close"), "Close");
        // An absent flag leaves `allowReconnect` false; one that is present must convert to a
        // bool.
        if (items.size() > 2) {
            close.allowReconnect = Read<bool>(items[2], "Close");
        }
        return close;
    }
    default:
        // An unknown type is returned rather than thrown, so it does not count as a protocol
        // error: `[2]` becomes HubIgnoredMessage{2}.
        return HubIgnoredMessage{type};
    }
}

} // namespace Engine
