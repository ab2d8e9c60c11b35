// Random cell texts through the converter of every member kind, and every accepted value written
// back. Any text may be refused with an exception; none may crash.
#include "framework/blueprint/reader/CsvHelper.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

using namespace Kelvane::Scripts::BlueprintFlow::TypeConversion;
using Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHelper;
using Kelvane::Scripts::Utilities::Utils::EnumMember;

namespace FuzzCells {
// The values are separate bits, so a number can combine them: 5 is Top and Bottom together and has
// no name of its own in EnumMembers.
enum class Edge : uint8_t { None = 0, Top = 1, Right = 2, Bottom = 4, Left = 8 };
constexpr auto EnumMembers(Edge)
{
    return std::array{EnumMember<Edge>{Edge::None, "None"}, EnumMember<Edge>{Edge::Top, "Top"},
                      EnumMember<Edge>{Edge::Right, "Right"}, EnumMember<Edge>{Edge::Bottom, "Bottom"},
                      EnumMember<Edge>{Edge::Left, "Left"}};
}
// Covers what Edge does not: a signed 64-bit base, a negative value and no EnumMembers overload
// beside it.
enum class Plain : int64_t { A = -5 };

struct Element {
    std::string elementID;
    float xPos = 0;
    std::optional<Engine::Vector2> at;
    std::map<int, std::string> names;
    static void Describe(RecordMembers<Element>& m)
    {
        m.Field("elementID", &Element::elementID)
            .Field("xPos", &Element::xPos)
            .Field("at", &Element::at)
            .Field("names", &Element::names);
    }
};
} // namespace FuzzCells

namespace {
// Reads the text, writes the value out and reads the written form again. The last result is
// discarded, so this finds crashes but not a value that changed on the way. An exception at any
// step, the converter lookup included, ends the trip quietly, even when a converter refuses its
// own output.
template <class T> void RoundTrip(std::string_view text)
{
    auto& cache = CsvHelper::TypeConverterCache();
    const Type& type = TypeOf<T>();
    try {
        auto converter = cache.GetConverter(&type);
        std::any value = converter->ConvertFromString(text, type);
        std::string written = converter->ConvertToString(value, type);
        (void)converter->ConvertFromString(written, type);
    } catch (const std::exception&) {
    }
}

using Converter = void (*)(std::string_view);
// The order is part of the input format, because the first input byte picks the entry modulo the
// length. With these 37 entries, byte 40 picks index 3, int16_t. Adding, removing or moving
// entries makes saved inputs reach other converters.
constexpr Converter converters[] = {
    RoundTrip<bool>,
    RoundTrip<uint8_t>,
    RoundTrip<int8_t>,
    RoundTrip<int16_t>,
    RoundTrip<uint16_t>,
    RoundTrip<int32_t>,
    RoundTrip<uint32_t>,
    RoundTrip<int64_t>,
    RoundTrip<uint64_t>,
    RoundTrip<float>,
    RoundTrip<double>,
    RoundTrip<Decimal>,
    RoundTrip<char32_t>,
    RoundTrip<std::string>,
    RoundTrip<DateTime>,
    RoundTrip<DateTimeOffset>,
    RoundTrip<Guid>,
    RoundTrip<Uri>,
    RoundTrip<std::vector<uint8_t>>,
    RoundTrip<FuzzCells::Edge>,
    RoundTrip<FuzzCells::Plain>,
    RoundTrip<std::optional<int>>,
    RoundTrip<std::optional<FuzzCells::Edge>>,
    RoundTrip<std::array<float, 3>>,
    RoundTrip<std::vector<int>>,
    RoundTrip<std::vector<std::string>>,
    RoundTrip<std::vector<std::optional<double>>>,
    RoundTrip<std::map<int, std::string>>,
    RoundTrip<std::unordered_map<std::string, FuzzCells::Edge>>,
    RoundTrip<std::pair<int, std::string>>,
    RoundTrip<std::tuple<int, float, std::string>>,
    RoundTrip<Engine::Vector2>,
    RoundTrip<Engine::Vector3>,
    RoundTrip<std::set<int>>,
    RoundTrip<FuzzCells::Element>,
    RoundTrip<std::vector<FuzzCells::Element>>,
    RoundTrip<std::shared_ptr<FuzzCells::Element>>,
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a first byte there is no selector, and size - 1 would wrap around to a huge length.
    if (size == 0) {
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr size_t count = sizeof(converters) / sizeof(converters[0]);
    // This byte sends one text through the whole table. No converter becomes unreachable by
    // reserving it: the modulo would give index 33, which byte 33 also selects.
    if (data[0] == 0xFF) {
        for (auto convert : converters) {
            convert(text);
        }
    } else {
        converters[data[0] % count](text);
    }
    return 0;
}
