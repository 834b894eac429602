#pragma once

#include <stdexcept>
#include <string>

namespace Pdf2Ps {

// The program's exit status; each failure the user can act on has its own.
enum class ExitCode : int {
    Done = 0,
    CannotOpen = 1,
    OutputNotWritable = 2,
    PrintingNotPermitted = 3,
    UsageOrInternal = 99,
};

// A failure that ends the conversion with its exit code and a message for the user.
class ConversionFailure : public std::runtime_error {
public:
    ConversionFailure(ExitCode code, const std::string& message) : std::runtime_error(message), code(code) {}
    ExitCode getCode() const noexcept { return code; }

private:
    ExitCode code;
};

} // namespace Pdf2Ps
