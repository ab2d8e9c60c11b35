// Random table texts through the text layer, a keyed table with nested collections and every kind of
// member, and a parameter sheet. Any input may be refused with an exception; none may crash.
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByCol.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers;
using Kelvane::Scripts::Utilities::Utils::EnumMember;

namespace FuzzTables {

enum class Kind { Gift, Ads, Daily };
// The argument just selects this overload by its type; its value is not read.
constexpr auto EnumMembers(Kind)
{
    return std::array{EnumMember<Kind>{Kind::Gift, "Gift"}, EnumMember<Kind>{Kind::Ads, "Ads"},
                      EnumMember<Kind>{Kind::Daily, "Daily"}};
}

// The elements of `flags` are packed bits reached through proxy objects, so code that fills this
// member cannot bind a bool reference to one.
struct Point {
    float xPos = 0;
    float yPos = 0;
    std::vector<bool> flags;
    static void Describe(RecordMembers<Point>& m)
    {
        m.Field("xPos", &Point::xPos).Field("yPos", &Point::yPos).Field("flags", &Point::flags);
    }
};

struct Inner {
    std::string C;
    std::optional<int> D;
    static void Describe(RecordMembers<Inner>& m) { m.Field("C", &Inner::C).Field("D", &Inner::D); }
};
class InnerRows : public BlueprintByRow<Inner> {};
// Keyed by column D rather than by Inner's first field. Inner holds D as an optional int, while
// the key type here is std::string.
class InnerByKey : public BlueprintByRow<std::string, Inner> {
public:
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"D"};
};

// Mixes scalars, an enum, collections, described records and two nested tables. The field names up
// to Cells match the fixed header in the fuzz entry point, and C and D there are Inner's columns,
// so a rename here must be repeated in that header or the rows stop reaching the member.
struct Record {
    int Id = 0;
    float Weight = 0;
    bool On = false;
    Kind Unlock = Kind::Gift;
    std::vector<int> Levels;
    Engine::Vector2 Size;
    std::map<std::string, int> Counts;
    std::tuple<int, int, std::string> Triple;
    std::vector<Point> Cells;
    std::shared_ptr<InnerRows> Rows;
    std::shared_ptr<InnerByKey> Keyed;
    static void Describe(RecordMembers<Record>& m)
    {
        m.Field("Id", &Record::Id)
            .Field("Weight", &Record::Weight)
            .Field("On", &Record::On)
            .Field("Unlock", &Record::Unlock)
            .Field("Levels", &Record::Levels)
            .Field("Size", &Record::Size)
            .Field("Counts", &Record::Counts)
            .Field("Triple", &Record::Triple)
            .Field("Cells", &Record::Cells)
            .Field("Rows", &Record::Rows)
            .Field("Keyed", &Record::Keyed);
    }
};
class KeyedTable : public GenericBlueprintReaderByRow<int, Record> {};

class Sheet : public GenericBlueprintReaderByCol {
public:
    std::string Name;
    double Speed = 0;
    std::vector<std::string> Tags;
    Engine::Vector3 Offset;
    std::array<int, 2> Pair{};
    static void Describe(RecordMembers<Sheet>& m)
    {
        m.Field("Name", &Sheet::Name)
            .Field("Speed", &Sheet::Speed)
            .Field("Tags", &Sheet::Tags)
            .Field("Offset", &Sheet::Offset)
            .Field("Pair", &Sheet::Pair);
    }
};

} // namespace FuzzTables

// Each stage has its own try block, so a refusal in one does not keep the input from the next.
// Just std::exception is caught; anything else that is thrown escapes and ends the run as a
// finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The entry point runs once per input, but a function-local static is initialised once per
    // process, so both tables are registered a single time, before the first load.
    static const bool registered = [] {
        BlueprintRegistry::Register<FuzzTables::KeyedTable>();
        BlueprintRegistry::Register<FuzzTables::Sheet>();
        return true;
    }();
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), "fuzz");
        while (reader.Read()) {
            // Deliberately runs past the last cell: with a CellCount() of 3, i goes from 0 to 4.
            // The inner try lets the walk go on after a refused field.
            for (size_t i = 0; i <= reader.CellCount() + 1; ++i) {
                try {
                    (void)reader.GetField(i);
                } catch (const std::exception&) {
                }
            }
        }
    } catch (const std::exception&) {
    }

    FuzzTables::KeyedTable table;
    try {
        table.DeserializeFromCsv(text);
    } catch (const std::exception&) {
    }
    // Runs even when the load above threw, so writing is also tried on whatever state a failed
    // load leaves behind. The load that follows reuses the same table for the same reason.
    try {
        (void)table.SerializeToRawData();
    } catch (const std::exception&) {
    }
    // The same text after a fixed header, so that the rows reach the members.
    std::string withHeader = "Id,Weight,On,Unlock,Levels,Size,Counts,Triple,Cells,C,D\n" + std::string(text);
    try {
        table.DeserializeFromCsv(withHeader);
    } catch (const std::exception&) {
    }

    FuzzTables::Sheet sheet;
    try {
        sheet.DeserializeFromCsv(text);
    } catch (const std::exception&) {
    }
    // The header is fixed here, so the random text starts on the second line. The sheet still
    // carries what the first load left in it.
    try {
        sheet.DeserializeFromCsv("Name,Value\n" + std::string(text));
    } catch (const std::exception&) {
    }
    // Refused inputs also return 0, which lets libFuzzer keep them in its corpus when they reach
    // new code.
    return 0;
}
