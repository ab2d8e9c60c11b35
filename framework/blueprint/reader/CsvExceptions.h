#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Errors of the table text layer. Their messages name the table, the row (the line of the text where
// the row starts, counting from 1) and, where there is one, the column.
class CsvException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "CsvException"; }
};

// Broken quoting or a row longer than the row limit.
class CsvBadDataException : public CsvException {
public:
    using CsvException::CsvException;
    const char* TypeName() const noexcept override { return "CsvBadDataException"; }
};

// A cell position beyond both the row and the header, or a column name the header does not hold.
class CsvIndexOutOfRangeException : public CsvException {
public:
    using CsvException::CsvException;
    const char* TypeName() const noexcept override { return "CsvIndexOutOfRangeException"; }
};

// A column name that the header holds more than once.
class CsvAmbiguousColumnException : public CsvException {
public:
    using CsvException::CsvException;
    const char* TypeName() const noexcept override { return "CsvAmbiguousColumnException"; }
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
