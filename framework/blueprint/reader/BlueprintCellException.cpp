/*
 * Turns the exception being handled into one that also says which table cell caused it, keeping
 * the original inside.
 */
#include "framework/blueprint/reader/BlueprintCellException.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

BlueprintCellException BlueprintCellException::FromCurrent(const std::string& table, size_t row, size_t column,
                                                           const std::string& columnName)
{
    // Call this only from within a catch handler: elsewhere the pointer is null, which must not be
    // rethrown.
    std::exception_ptr current = std::current_exception();
    std::string message;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    // Puts the location on its own line without doubling an existing line break.
    if (!message.empty() && message.back() != '\n') {
        message.push_back('\n');
    }
    message += "    Blueprint: " + table + "\n    Row: " + std::to_string(row) +
               "\n    Column: " + std::to_string(column) + " '" + columnName + "'\n";
    return BlueprintCellException(message, current);
}

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
