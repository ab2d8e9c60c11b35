#pragma once

#include "framework/blueprint/converters/TypeConverterCache.h"
#include "framework/blueprint/reader/CsvDataReaderOptions.h"
#include "framework/blueprint/reader/CsvExceptions.h"
#include "framework/blueprint/reader/CsvReader.h"
#include "framework/blueprint/types/MemberInfo.h"
#include "framework/blueprint/types/RecordMembers.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// The readers' shared state and cell access: the one converter cache, the member-list cache and the
// fixed table format settings, all created on first use and kept for the run. Safe to use from
// several threads.
class CsvHelper {
public:
    using MemberInfo = TypeConversion::MemberInfo;

    CsvHelper() = delete;

    static TypeConversion::TypeConverterCache& TypeConverterCache();
    static const BlueprintReader::CsvDataReaderOptions& CsvDataReaderOptions();

    // The members of a record type (fields, then properties, each in declaration order), built once per
    // type and kept; an empty list for a type that does not describe its members.
    static const std::vector<MemberInfo>& GetAllFieldAndProperties(const TypeConversion::Type& type);
    template <class T> static const std::vector<MemberInfo>& GetAllFieldAndProperties()
    {
        return GetAllFieldAndProperties(TypeConversion::TypeOf<T>());
    }

    // The text of the named column in the current row; the empty text when the header has no such
    // column. A name the header holds twice is a CsvAmbiguousColumnException.
    static std::string_view GetField(const CsvReader& row, std::string_view name);
    // The cell at `index` converted to `type` by the type's converter.
    static std::any GetField(const CsvReader& row, const TypeConversion::Type& type, size_t index);

    template <class T> static T GetField(const CsvReader& row, size_t index)
    {
        std::any value = GetField(row, TypeConversion::TypeOf<T>(), index);
        return value.has_value() ? std::any_cast<T>(std::move(value)) : T{};
    }
    // As above by column name; a column the header does not hold is a CsvIndexOutOfRangeException.
    template <class T> static T GetField(const CsvReader& row, std::string_view name)
    {
        return GetField<T>(row, RequireFieldIndex(row, name));
    }

    // The column index of `name`, or a CsvIndexOutOfRangeException naming the table and row.
    static size_t RequireFieldIndex(const CsvReader& row, std::string_view name);
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
