#pragma once

#include <string>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

class CsvReader;

// A collection of records filled row by row; it can be a table of its own or sit inside a record,
// where it takes the rows that follow the record's keyed row.
class IBlueprintCollection {
public:
    virtual ~IBlueprintCollection() = default;

    // Reads the current row of an open reader.
    virtual void Add(const CsvReader& row) = 0;
    // The collection written back as rows of cell texts (the first row the header when asked).
    virtual std::vector<std::vector<std::string>> ToRawData(bool containHeader) = 0;
    // Empties the collection.
    virtual void CleanUp() = 0;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
