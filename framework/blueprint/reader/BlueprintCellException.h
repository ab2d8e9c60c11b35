#pragma once

#include "engine/core/Exceptions.h"

#include <exception>
#include <string>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A cell that a converter rejected, outside the record members' own "{table} - {member}- {error}"
// form (a parameter sheet's value, a keyed table's key): the converter's message followed by where
// the cell is. The converter's error itself is kept as Inner().
class BlueprintCellException : public Engine::Exception {
public:
    BlueprintCellException(const std::string& message, std::exception_ptr inner)
        : Engine::Exception(message), inner(std::move(inner))
    {
    }
    const char* TypeName() const noexcept override { return "BlueprintCellException"; }
    const std::exception_ptr& Inner() const { return inner; }

    // Wraps the exception being handled: its message (without its type name), then
    // "    Blueprint: <table>\n    Row: <row>\n    Column: <column> '<name>'\n".
    static BlueprintCellException FromCurrent(const std::string& table, size_t row, size_t column,
                                              const std::string& columnName);

private:
    std::exception_ptr inner;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
