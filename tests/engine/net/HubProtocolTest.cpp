/*
 * Checks the hub protocol on plain bytes, without a socket. HubProtocol builds and parses
 * messages, and HubFrameReader cuts a stream of bytes back into payloads. A frame is a length,
 * written 7 bits per byte with the lowest group first, followed by a MessagePack payload; the
 * handshake is JSON text closed by 0x1e and must be read before the first frame. Callers append
 * what arrived and then ask for the next message: nullopt means that more bytes are needed, and
 * HubProtocolException that the data is broken.
 */
#include "engine/net/HubProtocol.h"
#include "engine/net/HubFrameReader.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Engine::HubFrameReader;
using Engine::HubProtocol;
using Engine::HubProtocolException;
using Engine::MessagePackValue;
using NetTesting::Bytes;

// Frames raw bytes that need not be MessagePack, which lets the length tests use payloads of any
// size and content.
std::vector<std::uint8_t> Framed(const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> out;
    HubProtocol::WriteFrame(payload, out);
    return out;
}

// The protocol's own examples, byte for byte.
TEST(HubProtocolTest, WritesInvocationsAndPingsAsTheProtocolSpellsThem)
{
    // 0x0e says that 14 bytes follow: an array of six (0x96), type 1, empty headers (0x80), nil
    // for the absent id (0xc0), the six-letter name, the arguments [42] and an empty array.
    const auto fireAndForget = HubProtocol::Frame(HubProtocol::Invocation({std::nullopt, "method", {42}}));
    EXPECT_EQ(fireAndForget,
              Bytes({0x0e, 0x96, 0x01, 0x80, 0xc0, 0xa6, 'm', 'e', 't', 'h', 'o', 'd', 0x91, 0x2a, 0x90}));

    // The id takes four bytes (0xa3 and three letters) where nil took one, so the length grows
    // from 14 to 17, or 0x11.
    const auto withId = HubProtocol::Frame(HubProtocol::Invocation({"xyz", "method", {42}}));
    EXPECT_EQ(withId, Bytes({0x11, 0x96, 0x01, 0x80, 0xa3, 'x', 'y', 'z', 0xa6, 'm', 'e', 't', 'h', 'o', 'd', 0x91,
                             0x2a, 0x90}));

    EXPECT_EQ(HubProtocol::Frame(HubProtocol::Ping()), Bytes({0x02, 0x91, 0x06}));

    // The handshake has no length prefix. The separator is added outside the raw string literal,
    // where \x1e would stay four ordinary characters.
    const auto handshake = HubProtocol::HandshakeRequest();
    EXPECT_EQ(std::string(handshake.begin(), handshake.end()),
              std::string(R"({"protocol":"messagepack","version":1})") + "\x1e");
}

// Payload sizes around each step of the length prefix, read whole, a byte at a time, and all in one read.
TEST(HubProtocolTest, FramesRoundTripHoweverTheBytesArrive)
{
    struct Case {
        std::size_t size;
        std::size_t prefix;
    };
    // Each length byte holds 7 bits, so 127 is the last size with one byte and 128 needs two (0x80
    // 0x01). In the same way 16383 is the last with two and 16384 the first with three.
    const std::vector<Case> cases = {{0, 1}, {1, 1}, {127, 1}, {128, 2}, {16383, 2}, {16384, 3}, {70000, 3}};
    std::vector<std::vector<std::uint8_t>> payloads;
    std::vector<std::uint8_t> everything;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> payload(c.size);
        for (std::size_t i = 0; i < c.size; ++i) {
            // The content depends on position and size, so a payload cut at the wrong place does
            // not pass as the right one.
            payload[i] = static_cast<std::uint8_t>(i * 7 + c.size);
        }
        const std::vector<std::uint8_t> frame = Framed(payload);
        ASSERT_EQ(frame.size(), c.size + c.prefix) << c.size;

        HubFrameReader whole;
        whole.Append(frame);
        // For size 0 the frame is a single zero byte, and Next must return an empty payload, which
        // is not the same as nullopt.
        EXPECT_EQ(whole.Next(), payload) << c.size;
        EXPECT_EQ(whole.Next(), std::nullopt);

        HubFrameReader trickle;
        std::optional<std::vector<std::uint8_t>> got;
        for (std::size_t i = 0; i < frame.size(); ++i) {
            // Runs before each byte is added, so it sees the result of the byte before. The result
            // of the last byte is checked after the loop.
            EXPECT_EQ(got, std::nullopt) << "a message came out before its last byte, size " << c.size;
            trickle.Append(std::span(&frame[i], 1));
            got = trickle.Next();
        }
        EXPECT_EQ(got, payload) << c.size;

        payloads.push_back(payload);
        everything.insert(everything.end(), frame.begin(), frame.end());
    }

    HubFrameReader together;
    together.Append(everything);
    for (const auto& payload : payloads) {
        EXPECT_EQ(together.Next(), payload);
    }
    EXPECT_EQ(together.Next(), std::nullopt);
    // Nothing may stay behind: prefixes count as buffered bytes and must be consumed together with
    // their payloads.
    EXPECT_EQ(together.Buffered(), 0u);
}

TEST(HubProtocolTest, HandshakeAnswerAndTheFirstMessagesMayShareARead)
{
    HubFrameReader reader;
    std::vector<std::uint8_t> bytes = Bytes({'{', '}'});
    reader.Append(bytes);
    // The JSON looks complete, but without the separator the reader cannot know that, so it keeps
    // both bytes and waits.
    EXPECT_EQ(reader.ReadHandshake(), std::nullopt);
    // The separator arrives together with a whole ping. ReadHandshake must stop right after the
    // separator and leave the ping's three bytes for Next.
    std::vector<std::uint8_t> rest = Bytes({0x1e});
    const auto ping = HubProtocol::Frame(HubProtocol::Ping());
    rest.insert(rest.end(), ping.begin(), ping.end());
    reader.Append(rest);
    EXPECT_EQ(reader.ReadHandshake(), "{}");
    EXPECT_EQ(reader.Next(), Bytes({0x91, 0x06}));

    // Here nullopt means that the server accepted: an absent error and a null one count the same,
    // and a string is the reason for refusal.
    EXPECT_EQ(HubProtocol::ParseHandshakeResponse("{}"), std::nullopt);
    EXPECT_EQ(HubProtocol::ParseHandshakeResponse(R"({"error":null})"), std::nullopt);
    EXPECT_EQ(HubProtocol::ParseHandshakeResponse(R"({"error":"Requested protocol 'x' is not available."})"),
              "Requested protocol 'x' is not available.");
    for (const char* bad : {"", "not json", "[]", R"({"error":5})"}) {
        EXPECT_THROW(HubProtocol::ParseHandshakeResponse(bad), HubProtocolException) << bad;
    }
}

TEST(HubProtocolTest, RefusesBrokenFramingWithoutReadingPastTheData)
{
    // Six length bytes; a fifth byte above 2 GB.
    for (const auto& prefix : {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), Bytes({0xff, 0xff, 0xff, 0xff, 0x08})}) {
        // The second prefix is too large because its fifth byte adds 8 shifted left by 28 bits,
        // which is 2147483648 and one more than a signed 32-bit length can hold.
        HubFrameReader reader;
        reader.Append(prefix);
        EXPECT_THROW(reader.Next(), HubProtocolException);
    }

    // Larger than allowed: refused from the prefix alone, before the data would arrive.
    HubFrameReader small(16);
    // One byte is enough to announce 17, one above the limit of 16 given to the reader.
    small.Append(Bytes({17}));
    EXPECT_THROW(small.Next(), HubProtocolException);

    // A prefix larger than the data: the message waits; nothing beyond the bytes received is read.
    HubFrameReader waiting;
    waiting.Append(Bytes({0x05, 0x91, 0x06}));
    EXPECT_EQ(waiting.Next(), std::nullopt);
    // The prefix promises 5 bytes and 2 have come. All 3 received bytes stay buffered, the prefix
    // included, so a later Append can complete the message.
    EXPECT_EQ(waiting.Buffered(), 3u);

    // A handshake answer that never ends.
    HubFrameReader endless(8);
    // The limit holds for the handshake too: nine bytes without a separator exceed 8, so the
    // reader gives up instead of buffering on.
    endless.Append(std::vector<std::uint8_t>(9, 'x'));
    EXPECT_THROW(endless.ReadHandshake(), HubProtocolException);
}

TEST(HubProtocolTest, ParsesWhatTheServerSends)
{
    using A = MessagePackValue::Array;
    using M = MessagePackValue::Map;
    // Parse takes the payload without its length prefix, so the message is encoded but not framed.
    const auto parse = [](const MessagePackValue& message) { return HubProtocol::Parse(message.Encode()); };

    // The fourth field says what a completion carries: 1 an error text, 2 nothing, 3 a result. The
    // cases below go through all three.
    auto result = std::get<Engine::HubCompletion>(parse(A{3, M{}, "1", 3, 42}));
    EXPECT_EQ(result.invocationId, "1");
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.result, MessagePackValue(42));

    auto nothing = std::get<Engine::HubCompletion>(parse(A{3, M{}, "2", 2}));
    EXPECT_TRUE(nothing.result.IsNil());

    auto failed = std::get<Engine::HubCompletion>(parse(A{3, M{}, "3", 1, "boom"}));
    EXPECT_EQ(failed.error, "boom");

    auto call = std::get<Engine::HubInvocation>(parse(A{1, M{}, nullptr, "Notify", A{"hi"}, A{}}));
    // A nil id marks a call that expects no answer, and it is read as nullopt rather than as an
    // empty string.
    EXPECT_EQ(call.invocationId, std::nullopt);
    EXPECT_EQ(call.target, "Notify");
    EXPECT_EQ(call.arguments, (A{"hi"}));

    EXPECT_TRUE(std::holds_alternative<Engine::HubPing>(parse(A{6})));
    auto close = std::get<Engine::HubClose>(parse(A{7, "bye", true}));
    EXPECT_EQ(close.error, "bye");
    EXPECT_TRUE(close.allowReconnect);
    // The reconnect flag may be left out, but the error field may not: it has to be there even
    // when it is nil, as the bad case A{7} below shows.
    EXPECT_EQ(std::get<Engine::HubClose>(parse(A{7, nullptr})).error, std::nullopt);
    EXPECT_EQ(std::get<Engine::HubIgnoredMessage>(parse(A{99, "future"})).type, 99);
    // Type 2 is passed over like the unknown type 99. Parse reports the number instead of
    // throwing, so such a message need not end the connection.
    EXPECT_EQ(std::get<Engine::HubIgnoredMessage>(parse(A{2, M{}, "1", 5})).type, 2);

    struct Bad {
        const char* name;
        MessagePackValue message;
    };
    // These are all valid MessagePack, so it is the check of the message's shape that must refuse
    // them and not the decoder.
    const std::vector<Bad> cases = {
        {"not an array", M{}},
        {"empty array", A{}},
        {"type not an integer", A{"3"}},
        {"completion without an id", A{3, M{}}},
        {"completion id not a string", A{3, M{}, 7, 2}},
        {"completion of an unknown kind", A{3, M{}, "1", 9}},
        {"error completion without its text", A{3, M{}, "1", 1}},
        {"result completion without its result", A{3, M{}, "1", 3}},
        {"invocation without a target", A{1, M{}, nullptr}},
        {"invocation arguments not an array", A{1, M{}, nullptr, "x", 5}},
        {"close error not a string", A{7, 5}},
        {"close without its error", A{7}},
    };
    for (const Bad& c : cases) {
        EXPECT_THROW(parse(c.message), HubProtocolException) << c.name;
    }
    // This byte is not valid MessagePack at all. The decoding failure must also come out as
    // HubProtocolException, so callers have one type to catch.
    EXPECT_THROW(HubProtocol::Parse(Bytes({0xc1})), HubProtocolException);
}

} // namespace
