#pragma once

#include "engine/core/Log.h"
#include "framework/blueprint/reader/BlueprintByRow.h"
#include "framework/blueprint/reader/IGenericBlueprintReader.h"
#include "framework/blueprint/reader/InvalidDataException.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A keyed table: a dictionary from T1 (the key cell) to records of T2, one per keyed row. A table
// class derives from it, declares its attributes as static members and is registered with
// BlueprintRegistry::Register<T>():
//
//     class ModeDataBlueprint : public GenericBlueprintReaderByRow<int, ModeDataRecord> {
//     public:
//         static constexpr BlueprintReaderAttribute BlueprintReader{"ModeData", true, BlueprintScope::Both};
//         static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ModeID"};
//     };
template <class T1, class T2>
class GenericBlueprintReaderByRow : public BlueprintByRow<T1, T2>, public IGenericBlueprintReader {
public:
    // Empties the table and reads the rows in text order. A failing row ends the read with its error;
    // the records read before it stay. A header without the key column makes every row a continuation
    // row: the table stays empty, and a warning says why.
    void DeserializeFromCsv(std::string_view rawCsv) override
    {
        this->CleanUp();
        auto& recordReader = this->RecordReader();
        CsvReader reader(rawCsv, CsvHelper::CsvDataReaderOptions(), recordReader.BlueprintType().FullName());
        size_t rows = 0;
        while (reader.Read()) {
            ++rows;
            this->Add(reader);
        }
        if (rows > 0 && this->empty() && reader.GetFieldIndex(recordReader.RequireKey) < 0) {
            Engine::Log::Warning(recordReader.BlueprintType().FullName() + ": the header has no key column '" +
                                 recordReader.RequireKey + "' (names match exactly, case included), so its " +
                                 std::to_string(rows) + " rows make no records");
        }
    }

    virtual std::vector<std::vector<std::string>> SerializeToRawData() { return this->ToRawData(true); }

    // The record stored under `id`; a missing one is "Blueprint {class} doesn't contain Id {id}".
    const T2& GetDataById(const T1& id) const
    {
        if (const T2* record = this->TryGetValue(id)) {
            return *record;
        }
        const auto& type = TypeConversion::TypeOf<T1>();
        std::string key = CsvHelper::TypeConverterCache().GetConverter(&type)->ConvertToString(std::any(id), type);
        throw InvalidDataException("Blueprint " + BlueprintClass::Require(typeid(*this)).Name() +
                                   " doesn't contain Id " + key);
    }
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
