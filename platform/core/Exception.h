#pragma once

#include "core/String.h"

#include <exception>
#include <string>
#include <type_traits>

namespace Core {

// Base of the library's errors. The code selects the message of the library's table when no
// message is given; initCodeLocation records where the error was raised.
class Exception : public std::exception {
public:
    explicit Exception(int code);
    Exception(int code, const String& message);

    int getCode() const noexcept { return code; }
    const String& getMessage() const noexcept { return message; }
    const std::string& getFile() const noexcept { return file; }
    int getLine() const noexcept { return line; }

    Exception& initCodeLocation(const char* sourceFile, int sourceLine);
    // Writes the error to the log at error severity.
    void logError() const;
    const char* what() const noexcept override { return whatText.c_str(); }

protected:
    virtual const char* kind() const noexcept { return "Exception"; }
    void updateWhat();

private:
    int code;
    String message;
    std::string file;
    int line = 0;
    std::string whatText;
};

// Codes of the errors below; numbered messages of the table use the 41000 range.
enum ExceptionCode : int {
    NullPointerCode = 1,
    UnreacheableCodeCode = 2,
    NotImplementedCode = 3,
    InvalidArgumentCode = 4,
    IOErrorCode = 5,
};

#define KVPS_DECLARE_EXCEPTION(Name, Code)                                                                             \
    class Name : public Exception {                                                                                    \
    public:                                                                                                            \
        Name() : Exception(Code) { updateWhat(); }                                                                     \
        explicit Name(const String& message) : Exception(Code, message) { updateWhat(); }                              \
                                                                                                                       \
    protected:                                                                                                         \
        const char* kind() const noexcept override { return #Name; }                                                   \
    };

// A missing object was used.
KVPS_DECLARE_EXCEPTION(NullPointerException, NullPointerCode)
// A value or call that the design treats as impossible.
KVPS_DECLARE_EXCEPTION(UnreacheableCodeException, UnreacheableCodeCode)
// A feature that is not built.
KVPS_DECLARE_EXCEPTION(NotImplementedException, NotImplementedCode)
// A caller passed a value that cannot be written (non-finite number, bad size, short data).
KVPS_DECLARE_EXCEPTION(InvalidArgumentException, InvalidArgumentCode)
// A stream or file operation failed.
KVPS_DECLARE_EXCEPTION(IOException, IOErrorCode)

#undef KVPS_DECLARE_EXCEPTION

// Raises `error` with its code location. The caller handles what it caused, so only a fault of
// the library itself (a value or call the design treats as impossible) is logged as an error.
template <class E>
[[noreturn]] void raise(E error, const char* file, int line)
{
    error.initCodeLocation(file, line);
    if constexpr (std::is_base_of_v<UnreacheableCodeException, E>)
        error.logError();
    throw error;
}

} // namespace Core
