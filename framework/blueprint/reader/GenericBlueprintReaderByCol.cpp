/*
 * Fills an object from name and value rows: the class description registered for the object's
 * dynamic type supplies the members, a map built for this call finds one by a row's first cell,
 * and the converter for that member's type turns the second cell into the stored value.
 */
#include "framework/blueprint/reader/GenericBlueprintReaderByCol.h"

#include "engine/core/Exceptions.h"
#include "framework/blueprint/reader/BlueprintCellException.h"
#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/CsvHelper.h"

#include <unordered_map>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

void GenericBlueprintReaderByCol::DeserializeFromCsv(std::string_view rawCsv)
{
    const BlueprintClass& blueprintClass = BlueprintClass::Require(typeid(*this));
    const auto* members = blueprintClass.Members();
    if (members == nullptr) {
        throw Engine::InvalidOperationException("The parameter sheet " + blueprintClass.FullName() +
                                                " does not describe its members (static Describe)");
    }
    std::unordered_map<std::string_view, const TypeConversion::MemberInfo*> byName;
    for (const auto& member : *members) {
        // emplace keeps an existing key, so of two members described under one name the first is
        // used.
        byName.emplace(member.MemberName(), &member);
    }
    // The member list is that of the most derived class, which is the object's dynamic type.
    void* self = dynamic_cast<void*>(this);
    auto& cache = CsvHelper::TypeConverterCache();

    CsvReader reader(rawCsv, CsvHelper::CsvDataReaderOptions(), blueprintClass.FullName());
    while (reader.Read()) {
        auto it = byName.find(reader.GetField(0));
        if (it == byName.end()) {
            continue;
        }
        const auto& member = *it->second;
        // Read outside the try, so the reader's own index error, raised when neither row nor
        // header has a second cell, is not wrapped as a cell error.
        std::string_view cell = reader.GetField(1);
        try {
            const auto& type = member.MemberType();
            member.SetValue(self, cache.GetConverter(&type)->ConvertFromString(cell, type));
        } catch (...) {
            // Columns are counted from 1 here: 2 is the cell read as index 1.
            throw BlueprintCellException::FromCurrent(blueprintClass.FullName(), reader.Row(), 2, member.MemberName());
        }
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
