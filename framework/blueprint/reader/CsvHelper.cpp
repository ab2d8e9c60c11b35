/*
 * Joins the text cells of a CsvReader to typed values and to the member lists of records. Lookups
 * by name go through the row's GetFieldIndex and differ in how they treat an absent column:
 * GetField yields empty text, RequireFieldIndex throws. The typed GetField passes the cell's text
 * to the converter cached for the type.
 */
#include "framework/blueprint/reader/CsvHelper.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

namespace {
struct MemberInfosCache {
    std::mutex mutex;
    std::unordered_map<std::type_index, const std::vector<TypeConversion::MemberInfo>*> lists;
};

MemberInfosCache& MemberLists()
{
    static MemberInfosCache cache;
    return cache;
}
} // namespace

TypeConversion::TypeConverterCache& CsvHelper::TypeConverterCache()
{
    static TypeConversion::TypeConverterCache cache;
    return cache;
}

const BlueprintReader::CsvDataReaderOptions& CsvHelper::CsvDataReaderOptions()
{
    static const BlueprintReader::CsvDataReaderOptions options;
    return options;
}

const std::vector<TypeConversion::MemberInfo>& CsvHelper::GetAllFieldAndProperties(const TypeConversion::Type& type)
{
    // Its address goes into the cache for types without a member list, so it has to outlive the
    // call.
    static const std::vector<TypeConversion::MemberInfo> none;
    MemberInfosCache& cache = MemberLists();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.lists.find(type.Id());
        if (it != cache.lists.end()) {
            return *it->second;
        }
    }
    // Built outside the lock: a member list may name nested record types whose lists are built too.
    const auto* list = type.Ops().members ? &type.Ops().members() : &none;
    std::lock_guard lock(cache.mutex);
    // Another thread may have stored this type's list since the first lookup; emplace then keeps
    // that one, and it is returned.
    return *cache.lists.emplace(type.Id(), list).first->second;
}

std::string_view CsvHelper::GetField(const CsvReader& row, std::string_view name)
{
    int index = row.GetFieldIndex(name);
    // An absent column looks like an empty cell here, so BlueprintRecordReader treats rows of a
    // table without its key column as continuation rows.
    return index < 0 ? std::string_view() : row.GetField(static_cast<size_t>(index));
}

std::any CsvHelper::GetField(const CsvReader& row, const TypeConversion::Type& type, size_t index)
{
    return TypeConverterCache().GetConverter(&type)->ConvertFromString(row.GetField(index), type);
}

size_t CsvHelper::RequireFieldIndex(const CsvReader& row, std::string_view name)
{
    int index = row.GetFieldIndex(name);
    if (index < 0) {
        throw CsvIndexOutOfRangeException(row.Where() + ": the header has no column '" + std::string(name) +
                                          "' (column names are matched exactly, case included)");
    }
    return static_cast<size_t>(index);
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
