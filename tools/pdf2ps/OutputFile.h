#pragma once

#include "core/SmartPtr.h"

#include <string>

namespace Core::IO {
class FileStream;
}

namespace Pdf2Ps {

// Where the PostScript goes: a temporary file beside the output (or in the temporary folder for
// standard output), renamed over the output only once the document is complete. Until then an
// old output stays as it was; on destruction, and on SIGINT or SIGTERM, the temporary file is
// removed.
class OutputFile {
public:
    // "-" is standard output. An output whose folder cannot take the file raises ConversionFailure
    // (OutputNotWritable).
    explicit OutputFile(const std::string& destination);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    Core::IO::FileStream& stream() { return *file; }
    // Flushes, then renames the file over the output or copies it to standard output.
    void commit();

private:
    void copyToStandardOutput();

    std::string destination;
    std::string temporaryPath;
    SmartPtr<Core::IO::FileStream> file;
    bool committed = false;
};

} // namespace Pdf2Ps
