/*
 * Converts between MessagePackValue trees and MessagePack bytes, and gives checked typed reads of
 * the variant behind a value. Encoding walks the tree recursively through Pack, which feeds
 * msgpack's packer and, through it, the output vector. Decoding goes the other way: msgpack's
 * parser calls a Builder, which keeps a stack of open containers and leaves the finished tree in
 * its root. Problems met while decoding are kept as text in the Builder and thrown as a
 * FormatException once parsing has stopped.
 */
#include "engine/net/MessagePackValue.h"

#include <msgpack.hpp>

namespace Engine {

namespace {

// msgpack's packer writes through any object with write(const char*, size_t).
struct ByteSink {
    // Borrowed, so the vector must outlive the sink; writes go after whatever it already holds.
    std::vector<std::uint8_t>& out;
    void write(const char* bytes, std::size_t size) { out.insert(out.end(), bytes, bytes + size); }
};

// Writes one value, calling itself for array items and for map keys and values. A container's
// header carries its count, so exactly that many elements must follow it.
void Pack(msgpack::packer<ByteSink>& packer, const MessagePackValue& value)
{
    using Type = MessagePackValue::Type;
    switch (value.GetType()) {
    case Type::Nil:
        packer.pack_nil();
        break;
    case Type::Boolean:
        value.AsBool() ? packer.pack_true() : packer.pack_false();
        break;
    case Type::Integer:
        // Both forms pick the smallest encoding; only negative numbers need the signed one.
        if (value.AsDouble() < 0) {
            // The sign test reads a double because AsDouble accepts both integer alternatives, and
            // rounding cannot change a sign. For -1 this branch runs.
            packer.pack_int64(value.AsInt64());
        } else {
            // A stored 5 comes back from AsUInt64 as 5. A number such as 2^63, held unsigned, has
            // to come this way because AsInt64 would throw for it.
            packer.pack_uint64(value.AsUInt64());
        }
        break;
    case Type::Float:
        packer.pack_double(value.AsDouble());
        break;
    case Type::String: {
        const std::string& s = value.AsString();
        packer.pack_str(static_cast<uint32_t>(s.size()));
        packer.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
        break;
    }
    case Type::Binary: {
        const MessagePackValue::Binary& b = value.AsBinary();
        packer.pack_bin(static_cast<uint32_t>(b.size()));
        packer.pack_bin_body(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()));
        break;
    }
    case Type::Array:
        packer.pack_array(static_cast<uint32_t>(value.AsArray().size()));
        for (const MessagePackValue& item : value.AsArray()) {
            Pack(packer, item);
        }
        break;
    case Type::Map:
        packer.pack_map(static_cast<uint32_t>(value.AsMap().size()));
        // Entries go out in stored order, key first; equal keys are neither merged nor rejected.
        for (const auto& [key, item] : value.AsMap()) {
            Pack(packer, key);
            Pack(packer, item);
        }
        break;
    }
}

// Builds values as msgpack's parser walks the bytes. Containers grow as their elements arrive: the element
// counts written in the data are only upper bounds the parser checks against the bytes actually present.
class Builder : public msgpack::null_visitor {
public:
    // Empty until the outermost value is complete, so a parse that stops halfway leaves nothing
    // here.
    std::optional<MessagePackValue> root;
    // Set before a callback returns false, because that return only stops the parser and carries
    // no reason.
    std::string error;

    bool visit_nil() { return Put(MessagePackValue()); }
    bool visit_boolean(bool v) { return Put(MessagePackValue(v)); }
    // The constructor picks the alternative: 7 is stored signed, while 2^63 is above INT64_MAX and
    // stays unsigned.
    bool visit_positive_integer(uint64_t v) { return Put(MessagePackValue(v)); }
    bool visit_negative_integer(int64_t v) { return Put(MessagePackValue(v)); }
    bool visit_float32(float v) { return Put(MessagePackValue(v)); }
    bool visit_float64(double v) { return Put(MessagePackValue(v)); }
    bool visit_str(const char* v, uint32_t size)
    {
        // A size of 0 builds the empty string without using the pointer.
        return Put(MessagePackValue(size ? std::string(v, size) : std::string()));
    }
    bool visit_bin(const char* v, uint32_t size)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(v);
        return Put(MessagePackValue(size ? MessagePackValue::Binary(bytes, bytes + size) : MessagePackValue::Binary()));
    }
    bool visit_ext(const char*, uint32_t)
    {
        error = "MessagePack extension types are not supported";
        return false;
    }
    bool start_array(uint32_t) { return Open(false); }
    bool end_array() { return CloseContainer(); }
    bool start_map(uint32_t) { return Open(true); }
    bool start_map_key()
    {
        // The flag lives in the map's own frame, so a container used as a key can open and close
        // above it. When that container is done, Put finds the map on top with the flag still set
        // and stores it as the key.
        stack.back().inKey = true;
        return true;
    }
    bool start_map_value()
    {
        stack.back().inKey = false;
        return true;
    }
    bool end_map() { return CloseContainer(); }
    void parse_error(size_t, size_t error_offset)
    {
        error = "Malformed MessagePack data at byte " + std::to_string(error_offset);
    }
    void insufficient_bytes(size_t, size_t) { error = "Truncated MessagePack data"; }

private:
    // A container still being read. Arrays fill items; maps fill entries and park the latest key
    // in key until its value arrives.
    struct Frame {
        bool isMap = false;
        bool inKey = false;
        MessagePackValue::Array items;
        MessagePackValue::Map entries;
        MessagePackValue key;
    };

    bool Open(bool isMap)
    {
        // Checked before pushing: with a limit of 64, the 64th nested container still opens and
        // the 65th is refused. Scalars take no frame and do not count.
        if (stack.size() >= static_cast<std::size_t>(MessagePackValue::MaximumDepth)) {
            error = "MessagePack data nested deeper than " + std::to_string(MessagePackValue::MaximumDepth) + " levels";
            return false;
        }
        stack.emplace_back();
        stack.back().isMap = isMap;
        return true;
    }
    bool CloseContainer()
    {
        Frame done = std::move(stack.back());
        // The frame must be gone before Put runs, or the container would be added to itself
        // instead of its parent. For [[1]], the inner array is popped, then pushed into the outer
        // one's items.
        stack.pop_back();
        return done.isMap ? Put(MessagePackValue(std::move(done.entries)))
                          : Put(MessagePackValue(std::move(done.items)));
    }
    // Places a finished value: as the root when no container is open, otherwise as an array item,
    // a map key or the value that completes an entry.
    bool Put(MessagePackValue value)
    {
        if (stack.empty()) {
            root = std::move(value);
            return true;
        }
        Frame& top = stack.back();
        if (!top.isMap) {
            top.items.push_back(std::move(value));
        } else if (top.inKey) {
            top.key = std::move(value);
        } else {
            top.entries.emplace_back(std::move(top.key), std::move(value));
        }
        return true;
    }

    // Innermost open container last.
    std::vector<Frame> stack;
};

} // namespace

MessagePackValue::Type MessagePackValue::GetType() const
{
    // The cases follow the order of the alternatives in the variant's declaration, so reordering
    // those means changing this switch. Signed (2) and unsigned (3) both count as Integer.
    switch (data.index()) {
    case 0:
        return Type::Nil;
    case 1:
        return Type::Boolean;
    case 2:
    case 3:
        return Type::Integer;
    case 4:
        return Type::Float;
    case 5:
        return Type::String;
    case 6:
        return Type::Binary;
    case 7:
        return Type::Array;
    default:
        return Type::Map;
    }
}

const char* MessagePackValue::TypeName(Type type)
{
    switch (type) {
    case Type::Nil:
        return "nil";
    case Type::Boolean:
        return "boolean";
    case Type::Integer:
        return "integer";
    case Type::Float:
        return "float";
    case Type::String:
        return "string";
    case Type::Binary:
        return "binary";
    case Type::Array:
        return "array";
    case Type::Map:
        return "map";
    }
    return "unknown";
}

// Does not return, which is why the typed reads can end with a call to it and no return statement.
void MessagePackValue::ThrowWrongType(const char* wanted) const
{
    throw FormatException(std::string("Expected a MessagePack ") + wanted + ", got " + TypeName(GetType()));
}

bool MessagePackValue::AsBool() const
{
    if (const bool* v = std::get_if<bool>(&data)) {
        return *v;
    }
    ThrowWrongType("boolean");
}

std::int64_t MessagePackValue::AsInt64() const
{
    if (const std::int64_t* v = std::get_if<std::int64_t>(&data)) {
        return *v;
    }
    // The constructors use the unsigned alternative only above INT64_MAX, so finding it here
    // already means the number does not fit.
    if (const std::uint64_t* v = std::get_if<std::uint64_t>(&data)) {
        throw FormatException("The MessagePack integer " + std::to_string(*v) + " is out of range");
    }
    ThrowWrongType("integer");
}

std::uint64_t MessagePackValue::AsUInt64() const
{
    if (const std::uint64_t* v = std::get_if<std::uint64_t>(&data)) {
        return *v;
    }
    if (const std::int64_t* v = std::get_if<std::int64_t>(&data)) {
        // A negative number would wrap to a huge one in the cast below.
        if (*v < 0) {
            throw FormatException("The MessagePack integer " + std::to_string(*v) + " is out of range");
        }
        return static_cast<std::uint64_t>(*v);
    }
    ThrowWrongType("integer");
}

double MessagePackValue::AsDouble() const
{
    if (const double* v = std::get_if<double>(&data)) {
        return *v;
    }
    if (const std::int64_t* v = std::get_if<std::int64_t>(&data)) {
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        return static_cast<double>(*v);
    }
    if (const std::uint64_t* v = std::get_if<std::uint64_t>(&data)) {
        return static_cast<double>(*v);
    }
    ThrowWrongType("float");
}

// The reference points into this value, so it is good only while the value lives and is not
// assigned to. The same goes for the binary, array and map reads.
const std::string& MessagePackValue::AsString() const
{
    if (const std::string* v = std::get_if<std::string>(&data)) {
        return *v;
    }
    ThrowWrongType("string");
}

const MessagePackValue::Binary& MessagePackValue::AsBinary() const
{
    if (const Binary* v = std::get_if<Binary>(&data)) {
        return *v;
    }
    ThrowWrongType("binary");
}

const MessagePackValue::Array& MessagePackValue::AsArray() const
{
    if (const Array* v = std::get_if<Array>(&data)) {
        return *v;
    }
    ThrowWrongType("array");
}

const MessagePackValue::Map& MessagePackValue::AsMap() const
{
    if (const Map* v = std::get_if<Map>(&data)) {
        return *v;
    }
    ThrowWrongType("map");
}

void MessagePackValue::EncodeTo(std::vector<std::uint8_t>& out) const
{
    ByteSink sink{out};
    // The packer keeps a reference to the sink, so the sink needs to be a named local that
    // outlives it.
    msgpack::packer<ByteSink> packer(sink);
    Pack(packer, *this);
}

std::vector<std::uint8_t> MessagePackValue::Encode() const
{
    std::vector<std::uint8_t> out;
    EncodeTo(out);
    return out;
}

MessagePackValue MessagePackValue::Decode(std::span<const std::uint8_t> bytes)
{
    Builder builder;
    std::size_t offset = 0;
    const bool parsed =
        !bytes.empty() && msgpack::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, builder);
    if (!parsed || !builder.root) {
        throw FormatException(builder.error.empty() ? std::string("Malformed MessagePack data") : builder.error);
    }
    // The parser succeeds as soon as one value is complete and leaves offset just after it. For
    // the bytes 01 02 it reads the integer 1, offset is 1 and the size 2, so this throws.
    if (offset != bytes.size()) {
        throw FormatException("Unexpected bytes after a MessagePack value");
    }
    return std::move(*builder.root);
}

} // namespace Engine
