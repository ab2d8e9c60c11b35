#pragma once

#include "engine/core/Exceptions.h"
#include "framework/blueprint/reader/BlueprintCellException.h"
#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/BlueprintRecordReader.h"
#include "framework/blueprint/reader/CsvHelper.h"
#include "framework/blueprint/reader/IBlueprintCollection.h"
#include "framework/utils/CollectionExtensions.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Row collections of records: BlueprintByRow<TRecord> is a list, BlueprintByRow<TKey, TRecord> a
// dictionary from the key cell to the record. Either can be a nested collection inside a record (a
// member of type std::shared_ptr<C> for a class C deriving from it, or the form itself). Each reads
// rows through a record reader made for the collection's own concrete class, whose CsvHeaderKey (if
// any) names the key column.
template <class... Ts> class BlueprintByRow;

namespace RowDetail {
// The record reader of a collection's dynamic class, made on first use.
template <class TRecord, class Self>
BlueprintRecordReader<TRecord>& ReaderOf(std::unique_ptr<BlueprintRecordReader<TRecord>>& reader, const Self& self)
{
    if (!reader) {
        reader = std::make_unique<BlueprintRecordReader<TRecord>>(BlueprintClass::Require(typeid(self)));
    }
    return *reader;
}
} // namespace RowDetail

// The list form: every keyed row adds one record, in row order.
template <class TRecord> class BlueprintByRow<TRecord> : public std::vector<TRecord>, public IBlueprintCollection {
public:
    void Add(const CsvReader& row) override
    {
        Utilities::Utils::CollectionExtensions::AddNotNull(static_cast<std::vector<TRecord>&>(*this),
                                                           RecordReader().GetRecord(row));
    }

    std::vector<std::vector<std::string>> ToRawData(bool containHeader) override
    {
        std::vector<std::vector<std::string>> rows;
        bool first = true;
        for (const TRecord& record : *this) {
            auto recordRows = RecordReader().ToRawData(record, first && containHeader);
            first = false;
            rows.insert(rows.end(), std::make_move_iterator(recordRows.begin()),
                        std::make_move_iterator(recordRows.end()));
        }
        return rows;
    }

    void CleanUp() override { this->clear(); }

protected:
    BlueprintRecordReader<TRecord>& RecordReader() { return RowDetail::ReaderOf(blueprintRecordReader, *this); }

private:
    std::unique_ptr<BlueprintRecordReader<TRecord>> blueprintRecordReader;
};

// The dictionary form: records by key, enumerated in the order their rows came. A key given twice is
// an argument error naming both rows; the first record stays.
template <class TKey, class TRecord> class BlueprintByRow<TKey, TRecord> : public IBlueprintCollection {
public:
    using key_type = TKey;
    using mapped_type = TRecord;
    using value_type = std::pair<const TKey, TRecord>;
    using iterator = typename std::deque<value_type>::iterator;
    using const_iterator = typename std::deque<value_type>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    size_t Count() const { return entries.size(); }
    bool contains(const TKey& key) const { return index.contains(key); }
    const_iterator find(const TKey& key) const
    {
        auto it = index.find(key);
        return it == index.end() ? entries.end() : entries.begin() + static_cast<std::ptrdiff_t>(it->second.position);
    }
    // The record under `key`, or null.
    const TRecord* TryGetValue(const TKey& key) const
    {
        auto it = find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
    // The record under `key`; a missing key is a KeyNotFoundException.
    const TRecord& at(const TKey& key) const
    {
        if (const TRecord* record = TryGetValue(key)) {
            return *record;
        }
        throw Engine::KeyNotFoundException("The given key was not present in the dictionary.");
    }

    void Add(const CsvReader& row) override
    {
        auto& reader = RecordReader();
        std::optional<TRecord> record = reader.GetRecord(row);
        if (!record) {
            return;
        }
        size_t column = CsvHelper::RequireFieldIndex(row, reader.RequireKey);
        TKey key{};
        try {
            key = CsvHelper::GetField<TKey>(row, column);
        } catch (...) {
            throw BlueprintCellException::FromCurrent(reader.BlueprintType().FullName(), row.Row(), column + 1,
                                                      reader.RequireKey);
        }
        auto [it, added] = index.try_emplace(key, Slot{entries.size(), row.Row()});
        if (!added) {
            throw Engine::ArgumentException(row.Where() + ", column '" + reader.RequireKey + "': the key '" +
                                            std::string(row.GetField(column)) + "' is already in the table (row " +
                                            std::to_string(it->second.row) + "); a key may appear once");
        }
        entries.emplace_back(std::move(key), std::move(*record));
    }

    std::vector<std::vector<std::string>> ToRawData(bool containHeader) override
    {
        std::vector<std::vector<std::string>> rows;
        bool first = true;
        for (const auto& entry : entries) {
            auto recordRows = RecordReader().ToRawData(entry.second, first && containHeader);
            first = false;
            rows.insert(rows.end(), std::make_move_iterator(recordRows.begin()),
                        std::make_move_iterator(recordRows.end()));
        }
        return rows;
    }

    void CleanUp() override
    {
        entries.clear();
        index.clear();
    }

protected:
    BlueprintRecordReader<TRecord>& RecordReader() { return RowDetail::ReaderOf(blueprintRecordReader, *this); }

private:
    struct Slot {
        size_t position;
        size_t row;
    };

    std::deque<value_type> entries;
    std::unordered_map<TKey, Slot> index;
    std::unique_ptr<BlueprintRecordReader<TRecord>> blueprintRecordReader;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
