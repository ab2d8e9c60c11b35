/*
 * Splits table text into rows of cells, one row per Read. The constructor takes the first row as
 * the header, and ParseRow does the scanning for both: it skips blank and comment rows, notes each
 * cell as a span, checks the row's length and only then turns the spans into views. The scan
 * position and line number carry over from row to row. Text returned by GetField must be used
 * before the next Read, which reuses the buffers.
 */
#include "framework/blueprint/reader/CsvReader.h"

#include "framework/blueprint/reader/CsvExceptions.h"

#include <algorithm>
#include <atomic>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

namespace {
// Starts at 1 because BlueprintRecordReader uses 0 for "not bound yet"; a distinct id per reader
// makes it look its columns up again.
std::atomic<uint64_t> nextReaderId{1};

// Code points in a UTF-8 text: every byte that is not a continuation byte starts one.
size_t CodePoints(std::string_view text)
{
    size_t continuation = 0;
    for (char c : text) {
        // Continuation bytes have the form 10xxxxxx. "é" is C3 A9: A9 is counted here, so 2 bytes
        // give 1 code point.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) {
            ++continuation;
        }
    }
    return text.size() - continuation;
}
} // namespace

CsvReader::CsvReader(std::string_view text, const CsvDataReaderOptions& options, std::string sourceName)
    : text(text), options(options), sourceName(std::move(sourceName)), id(nextReaderId++)
{
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's name.
    if (this->text.substr(0, 3) == "\xEF\xBB\xBF") {
        position = 3;
    }
    if (options.HasHeaderRecord && ParseRow()) {
        header.assign(cells.begin(), cells.end());
    }
    cells.clear();
    spans.clear();
}

bool CsvReader::Read()
{
    if (!ParseRow()) {
        // At the end of the text ParseRow returns before touching the cells, so without this the
        // last row would stay readable.
        cells.clear();
        spans.clear();
        return false;
    }
    return true;
}

std::string CsvReader::Where() const
{
    std::string row = "row " + std::to_string(rowLine);
    return sourceName.empty() ? row : sourceName + ": " + row;
}

void CsvReader::Fail(const std::string& what, size_t column) const
{
    throw CsvBadDataException(Where() + ", column " + std::to_string(column + 1) + ": " + what);
}

bool CsvReader::ParseRow()
{
    const size_t size = text.size();
    // Skip blank and comment rows.
    while (true) {
        if (position >= size) {
            return false;
        }
        char c = text[position];
        if (options.IgnoreBlankLines && c == '\n') {
            ++position;
            ++line;
            continue;
        }
        if (options.IgnoreBlankLines && c == '\r' && position + 1 < size && text[position + 1] == '\n') {
            position += 2;
            ++line;
            continue;
        }
        // Quotes have no meaning in a comment row: it ends at the first LF.
        if (options.AllowComments && c == options.Comment) {
            size_t end = text.find('\n', position);
            position = end == std::string_view::npos ? size : end + 1;
            ++line;
            continue;
        }
        break;
    }

    // Set before the cells are scanned, because Fail reports this line through Where. It stays at
    // the row's first line even when quoted cells span several.
    rowLine = line;
    const size_t rowStart = position;
    size_t rowEnd = position;
    spans.clear();
    unescaped.clear();
    const char quote = options.Quote;
    const char delimiter = options.Delimiter;

    while (true) {
        // One span is stored per finished cell, so the count is the zero-based index of the
        // current one.
        const size_t column = spans.size();
        if (position < size && text[position] == quote) {
            ++position;
            size_t segmentStart = position;
            bool copied = false;
            size_t copyStart = 0;
            while (true) {
                size_t q = text.find(quote, position);
                size_t scanEnd = q == std::string_view::npos ? size : q;
                // Line breaks inside quotes belong to the cell but still count as lines, which
                // keeps later row numbers right.
                line += static_cast<size_t>(std::count(text.begin() + position, text.begin() + scanEnd, '\n'));
                if (q == std::string_view::npos) {
                    Fail("a quoted cell is not closed before the end of the text; expected a closing '\"'", column);
                }
                if (q + 1 < size && text[q + 1] == quote) {
                    if (!copied) {
                        copied = true;
                        copyStart = unescaped.size();
                    }
                    // Copies up to and including the first quote of the pair and resumes after the
                    // second. For "a""b" this appends a" and the closing step appends b, giving
                    // a"b.
                    unescaped.append(text.substr(segmentStart, q + 1 - segmentStart));
                    position = q + 2;
                    segmentStart = position;
                    continue;
                }
                if (copied) {
                    unescaped.append(text.substr(segmentStart, q - segmentStart));
                    spans.push_back({copyStart, unescaped.size() - copyStart, true});
                } else {
                    spans.push_back({segmentStart, q - segmentStart, false});
                }
                position = q + 1;
                break;
            }
            if (position < size && text[position] != delimiter && text[position] != '\n' &&
                !(text[position] == '\r' && position + 1 < size && text[position + 1] == '\n')) {
                Fail("text follows the closing quote of a quoted cell; expected ',' or the end of the row", column);
            }
        } else {
            size_t start = position;
            while (position < size && text[position] != delimiter && text[position] != '\n') {
                ++position;
            }
            size_t end = position;
            // The CR is dropped only in front of LF; a lone CR elsewhere remains part of the cell.
            if (position < size && text[position] == '\n' && end > start && text[end - 1] == '\r') {
                --end;
            }
            spans.push_back({start, end - start, false});
        }

        // Going round again after a delimiter makes a trailing one produce an empty last cell:
        // "a," has two cells.
        if (position < size && text[position] == delimiter) {
            ++position;
            continue;
        }
        // End of the row: the text ends, or LF or CR LF.
        rowEnd = position;
        if (position < size) {
            // Only a quoted cell stops in front of the CR; an unquoted one has already run past it
            // to the LF.
            if (text[position] == '\r') {
                ++position;
            }
            ++position;
            ++line;
        }
        if (rowEnd > rowStart && text[rowEnd - 1] == '\r' && position <= size && rowEnd < size) {
            --rowEnd; // the CR of a CR LF that ended an unquoted cell
        }
        break;
    }

    std::string_view rowText = text.substr(rowStart, rowEnd - rowStart);
    // Bytes are never fewer than code points, so the count is needed only above the limit: 6000
    // three-byte characters take 18000 bytes yet pass the default 16384.
    if (rowText.size() > options.BufferSize) {
        size_t characters = CodePoints(rowText);
        if (characters > options.BufferSize) {
            Fail("the row holds " + std::to_string(characters) + " characters; a row may hold at most " +
                     std::to_string(options.BufferSize),
                 0);
        }
    }

    cells.clear();
    cells.reserve(spans.size());
    // Views are made only now because unescaped may reallocate while it grows; until here the
    // spans hold offsets.
    std::string_view copy(unescaped);
    for (const CellSpan& span : spans) {
        cells.push_back(span.unescaped ? copy.substr(span.offset, span.length) : text.substr(span.offset, span.length));
    }
    return true;
}

std::string_view CsvReader::GetField(size_t index) const
{
    if (index < cells.size()) {
        return cells[index];
    }
    // A row may be shorter than the header: with 3 columns and 2 cells, index 2 reads as empty
    // text and index 3 throws.
    if (index < header.size()) {
        return {};
    }
    throw CsvIndexOutOfRangeException(Where() + ": column " + std::to_string(index + 1) + " is beyond both the row (" +
                                      std::to_string(cells.size()) + " cells) and the header (" +
                                      std::to_string(header.size()) + " columns)");
}

int CsvReader::GetFieldIndex(std::string_view name) const
{
    int found = -1;
    int count = 0;
    // Scans the whole header rather than stopping at the first match, so that a duplicate name is
    // noticed; it raises an error only when that name is looked up.
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) {
            if (found < 0) {
                found = static_cast<int>(i);
            }
            ++count;
        }
    }
    if (count > 1) {
        throw CsvAmbiguousColumnException(Where() + ": the header names the column '" + std::string(name) + "' " +
                                          std::to_string(count) + " times; a column name may appear once");
    }
    return found;
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
