#pragma once

#include "framework/blueprint/reader/CsvDataReaderOptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A forward reader over one whole table text held in memory (UTF-8; a leading byte-order mark is
// skipped). Rows end at LF or CR LF outside quoted cells; cells are separated by the delimiter; a
// cell that starts with the quote character runs to the matching closing quote, with two quotes in
// a row standing for one and delimiters and line breaks belonging to the cell, and must be followed
// by a delimiter or the end of the row. A quote inside an unquoted cell is ordinary text. Comment rows
// and rows with no characters are skipped. The first remaining row is the header. Cells reach the
// caller without their enclosing quotes and untrimmed.
//
// The text must outlive the reader; cell views stay valid until the next Read.
class CsvReader {
public:
    // Reads the header row. `sourceName` names the table in error messages.
    CsvReader(std::string_view text, const CsvDataReaderOptions& options, std::string sourceName = {});
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Moves to the next data row; false at the end of the text.
    bool Read();

    const std::vector<std::string>& HeaderRecord() const { return header; }
    // Cells of the current row as written (may be fewer or more than the header's).
    size_t CellCount() const { return cells.size(); }
    // The cell at `index`: a missing cell of a short row is the empty text; a position beyond both the
    // row and the header is a CsvIndexOutOfRangeException.
    std::string_view GetField(size_t index) const;
    // The header position of `name` (exact, case-sensitive), or -1 when the header has no such column;
    // a name the header holds twice is a CsvAmbiguousColumnException.
    int GetFieldIndex(std::string_view name) const;

    // The line where the current row starts (1-based), for messages.
    size_t Row() const { return rowLine; }
    const std::string& SourceName() const { return sourceName; }
    // Distinguishes readers, so that callers can keep per-reader lookups.
    uint64_t Id() const { return id; }

    // "<table>: row <n>" (or "row <n>" without a table name).
    std::string Where() const;

private:
    struct CellSpan {
        size_t offset; // into the text, or into `unescaped`
        size_t length;
        bool unescaped; // the cell had doubled quotes and was copied
    };

    // Parses the next non-skipped row into `spans`; false at the end of the text.
    bool ParseRow();
    [[noreturn]] void Fail(const std::string& what, size_t column) const;

    std::string_view text;
    CsvDataReaderOptions options;
    std::string sourceName;
    uint64_t id;

    size_t position = 0;
    size_t line = 1;    // line of `position`
    size_t rowLine = 0; // line where the current row starts
    std::vector<std::string> header;
    std::vector<CellSpan> spans;
    std::vector<std::string_view> cells;
    std::string unescaped;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
