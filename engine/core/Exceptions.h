#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Base of every error the engine and the code above it throw on purpose.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Short type name for log lines, e.g. "InvalidOperationException".
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define ENGINE_DECLARE_EXCEPTION(Name, Base)                                                                           \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        const char* TypeName() const noexcept override { return #Name; }                                               \
    }

ENGINE_DECLARE_EXCEPTION(ArgumentException, Exception);
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, Exception);
ENGINE_DECLARE_EXCEPTION(NullReferenceException, Exception);
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, Exception);
ENGINE_DECLARE_EXCEPTION(FormatException, Exception);
ENGINE_DECLARE_EXCEPTION(NotSupportedException, Exception);
ENGINE_DECLARE_EXCEPTION(IOException, Exception);
ENGINE_DECLARE_EXCEPTION(OperationCanceledException, Exception);
// A value asked for as a type it is not.
ENGINE_DECLARE_EXCEPTION(InvalidCastException, Exception);
// An arithmetic result or a size that does not fit, e.g. a negative element count.
ENGINE_DECLARE_EXCEPTION(OverflowException, Exception);

// Raised for a value outside its allowed range; the message names the parameter.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(const std::string& paramName, const std::string& message = {});
    const std::string& ParamName() const noexcept { return paramName; }
    const char* TypeName() const noexcept override { return "ArgumentOutOfRangeException"; }

private:
    std::string paramName;
};

// Raised for a missing required argument; the message names the parameter.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName);
    const std::string& ParamName() const noexcept { return paramName; }
    const char* TypeName() const noexcept override { return "ArgumentNullException"; }

private:
    std::string paramName;
};

// "TypeName: message" for any exception, engine or standard.
std::string DescribeException(const std::exception& e);

} // namespace Engine
