/*
 * Builds the fixed message texts of the argument exceptions and turns a caught exception into a
 * log line.
 */
#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
std::string RangeMessage(const std::string& paramName, const std::string& message)
{
    std::string text = message.empty() ? "Specified argument was out of the range of valid values." : message;
    return text + " (Parameter '" + paramName + "')";
}
} // namespace

// In the initialisers paramName is the constructor's parameter, so the base can use it before the
// member exists.
ArgumentOutOfRangeException::ArgumentOutOfRangeException(const std::string& paramName, const std::string& message)
    : ArgumentException(RangeMessage(paramName, message)), paramName(paramName)
{
}

ArgumentNullException::ArgumentNullException(const std::string& paramName)
    : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')"), paramName(paramName)
{
}

std::string DescribeException(const std::exception& e)
{
    // Standard exceptions have no TypeName, so they all share one prefix.
    if (const auto* own = dynamic_cast<const Exception*>(&e)) {
        return std::string(own->TypeName()) + ": " + own->what();
    }
    return std::string("std::exception: ") + e.what();
}

} // namespace Engine
