#pragma once

#include <cstddef>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// The fixed settings of the table text format; one shared instance (CsvHelper::CsvDataReaderOptions).
struct CsvDataReaderOptions {
    // The only cell separator; there is no detection of others.
    char Delimiter = ',';
    // Cells may be enclosed in this character; inside, two of them in a row stand for one.
    char Quote = '"';
    // A row whose first character is this one is skipped, before or after the header.
    char Comment = '#';
    bool AllowComments = true;
    // The first row that is not a comment holds the column names.
    bool HasHeaderRecord = true;
    // Rows with no characters at all are skipped.
    bool IgnoreBlankLines = true;
    // The most characters (Unicode code points, quotes included, the row's own line break not) one row
    // may hold.
    size_t BufferSize = 16384;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
