#pragma once

#include "engine/core/Exceptions.h"
#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/CsvHelper.h"
#include "framework/blueprint/reader/FieldDontExistInBlueprint.h"
#include "framework/blueprint/reader/IBlueprintCollection.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Maps the rows of one collection to records of TRecord. The key column is the collection class's
// CsvHeaderKey, else the record's first plain member. A row with an empty key cell (or no key
// column at all) is a continuation row: it makes no record and only feeds the nested collections of
// the last keyed row. A keyed row makes a record from the columns named like its plain members
// (exact names), gives each nested-collection member a fresh collection and feeds the row to them.
template <class TRecord> class BlueprintRecordReader {
public:
    using MemberInfo = TypeConversion::MemberInfo;

    explicit BlueprintRecordReader(const BlueprintClass& blueprintType) : blueprintType(&blueprintType) { Setup(); }

    // The key column's name.
    std::string RequireKey;

    // A new record for a keyed row; nothing for a continuation row. A plain member without a column
    // raises FieldDontExistInBlueprint and a rejected cell a general error, both with the message
    // "{table class full name} - {member}- {underlying error}" (the underlying error names the row).
    std::optional<TRecord> GetRecord(const CsvReader& row)
    {
        if (row.Id() != boundReader) {
            Bind(row);
        }
        if (CsvHelper::GetField(row, RequireKey).empty()) {
            Feed(row);
            return std::nullopt;
        }
        std::optional<TRecord> record(std::in_place);
        for (size_t i = 0; i < fieldAndProperties.size(); ++i) {
            ReadMember(row, *fieldAndProperties[i], columns[i], &*record);
        }
        if (subBlueprintMemberInfos) {
            if (!listSubBlueprintCollections) {
                listSubBlueprintCollections.emplace();
            }
            listSubBlueprintCollections->clear();
            for (const MemberInfo* member : *subBlueprintMemberInfos) {
                listSubBlueprintCollections->push_back(member->CreateCollection(&*record));
            }
        }
        Feed(row);
        return record;
    }

    // The record's rows: optionally the plain members' names, then their values; nested collections'
    // rows are appended cell-wise, continuing as rows whose outer cells are empty.
    std::vector<std::vector<std::string>> ToRawData(const TRecord& record, bool containHeader) const
    {
        auto& cache = CsvHelper::TypeConverterCache();
        std::vector<std::vector<std::string>> rows;
        if (containHeader) {
            std::vector<std::string> names;
            for (const MemberInfo* member : fieldAndProperties) {
                names.push_back(member->MemberName());
            }
            rows.push_back(std::move(names));
        }
        std::vector<std::string> values;
        for (const MemberInfo* member : fieldAndProperties) {
            const auto& type = member->MemberType();
            values.push_back(cache.GetConverter(&type)->ConvertToString(member->GetValue(&record), type));
        }
        rows.push_back(std::move(values));
        if (subBlueprintMemberInfos) {
            for (const MemberInfo* member : *subBlueprintMemberInfos) {
                auto collection = member->GetCollection(&record);
                if (!collection) {
                    continue;
                }
                auto nested = collection->ToRawData(containHeader);
                for (size_t i = 0; i < nested.size(); ++i) {
                    if (i >= rows.size()) {
                        rows.emplace_back(fieldAndProperties.size());
                    }
                    rows[i].insert(rows[i].end(), nested[i].begin(), nested[i].end());
                }
            }
        }
        return rows;
    }

    // Whether a member holds a nested row collection.
    static bool IsBlueprintCollection(const MemberInfo& member) { return member.IsBlueprintCollection(); }

    const BlueprintClass& BlueprintType() const { return *blueprintType; }

private:
    // A plain member's column in the current reader's header, found once per reader.
    struct Column {
        int index = -1;
        std::exception_ptr lookupError;
        std::shared_ptr<TypeConversion::ITypeConverter> converter;
    };

    void Setup()
    {
        if (const auto* key = blueprintType->HeaderKeyAttribute()) {
            RequireKey = std::string(key->HeaderKey());
        }
        for (const MemberInfo& member : CsvHelper::GetAllFieldAndProperties<TRecord>()) {
            if (IsBlueprintCollection(member)) {
                if (!subBlueprintMemberInfos) {
                    subBlueprintMemberInfos.emplace();
                }
                subBlueprintMemberInfos->push_back(&member);
            } else {
                if (RequireKey.empty()) {
                    RequireKey = member.MemberName();
                }
                fieldAndProperties.push_back(&member);
            }
        }
    }

    // A new reader starts a new table text: look the columns up again and forget the nested
    // collections of the previous text's last record.
    void Bind(const CsvReader& row)
    {
        auto& cache = CsvHelper::TypeConverterCache();
        columns.assign(fieldAndProperties.size(), Column{});
        for (size_t i = 0; i < fieldAndProperties.size(); ++i) {
            try {
                columns[i].index = row.GetFieldIndex(fieldAndProperties[i]->MemberName());
            } catch (...) {
                columns[i].lookupError = std::current_exception();
            }
            columns[i].converter = cache.GetConverter(&fieldAndProperties[i]->MemberType());
        }
        listSubBlueprintCollections.reset();
        boundReader = row.Id();
    }

    std::string Message(const MemberInfo& member, const std::string& underlying) const
    {
        return blueprintType->FullName() + " - " + member.MemberName() + "- " + underlying;
    }

    void ReadMember(const CsvReader& row, const MemberInfo& member, const Column& column, TRecord* record) const
    {
        if (column.lookupError) {
            try {
                std::rethrow_exception(column.lookupError);
            } catch (const std::exception& e) {
                throw Engine::Exception(Message(member, Engine::DescribeException(e)));
            }
        }
        if (column.index < 0) {
            try {
                CsvHelper::RequireFieldIndex(row, member.MemberName());
            } catch (const CsvIndexOutOfRangeException& e) {
                throw FieldDontExistInBlueprint(Message(member, Engine::DescribeException(e)));
            }
        }
        try {
            member.SetValue(record,
                            column.converter->ConvertFromString(row.GetField(column.index), member.MemberType()));
        } catch (const std::exception& e) {
            std::string underlying = Engine::DescribeException(e);
            if (!underlying.empty() && underlying.back() != '\n') {
                underlying.push_back('\n');
            }
            underlying +=
                "    Row: " + std::to_string(row.Row()) + "\n    Column: " + std::to_string(column.index + 1) + "\n";
            throw Engine::Exception(Message(member, underlying));
        }
    }

    void Feed(const CsvReader& row)
    {
        if (!listSubBlueprintCollections) {
            return;
        }
        for (const auto& collection : *listSubBlueprintCollections) {
            collection->Add(row);
        }
    }

    const BlueprintClass* blueprintType;
    std::vector<const MemberInfo*> fieldAndProperties;
    std::optional<std::vector<std::shared_ptr<IBlueprintCollection>>> listSubBlueprintCollections;
    std::optional<std::vector<const MemberInfo*>> subBlueprintMemberInfos;

    uint64_t boundReader = 0;
    std::vector<Column> columns;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
