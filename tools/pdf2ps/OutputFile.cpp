/*
 * Writes the output through a temporary file that mkstemp creates. The constructor makes the file
 * and registers its path for the signal handler, commit moves or copies it to the destination, and
 * the destructor removes it if commit did not succeed. The registered path is a single global, so
 * only one OutputFile may exist at a time.
 */
#include "OutputFile.h"

#include "ExitCode.h"

#include "core/FileStream.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Pdf2Ps {

namespace {

// The signal handler may only use async-signal-safe calls, so the path it removes is kept in a
// fixed buffer rather than a std::string.
std::array<char, 4096> pathToRemoveOnSignal{};

// Ends with _exit, which runs no destructors, so the file has to be unlinked here. The status
// follows the shell's convention: SIGINT (2) gives 130.
extern "C" void removeTemporaryAndExit(int signalNumber)
{
    if (pathToRemoveOnSignal[0] != '\0')
        ::unlink(pathToRemoveOnSignal.data());
    ::_exit(128 + signalNumber);
}

// SIGINT and SIGTERM wait while the temporary file is made and registered, so that neither
// can end the program between the two and leave the file behind.
class HeldSignals {
public:
    HeldSignals()
    {
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &held, &previous);
    }
    // Restores the earlier mask rather than unblocking both signals, since the caller may have
    // blocked them itself. A signal that arrived meanwhile is delivered now.
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &previous, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t held;
    sigset_t previous;
};

// The path must fit the buffer with its terminating null, which the constructor checks. It is
// stored before the handlers are installed, so they find it complete.
void watchSignals(const std::string& path)
{
    std::memcpy(pathToRemoveOnSignal.data(), path.c_str(), path.size() + 1);
    std::signal(SIGINT, removeTemporaryAndExit);
    std::signal(SIGTERM, removeTemporaryAndExit);
}

void stopWatchingSignals()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    pathToRemoveOnSignal[0] = '\0';
}

// mkstemp needs the six X at the very end. Staying in the destination's folder keeps both names on
// one file system, which rename requires.
std::string temporaryPattern(const std::string& destination)
{
    if (destination == "-") {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/kvps-pdf2ps-XXXXXX";
    }
    return destination + ".kvps-XXXXXX";
}

} // namespace

OutputFile::OutputFile(const std::string& destination) : destination(destination)
{
    std::string pattern = temporaryPattern(destination);
    if (pattern.size() >= pathToRemoveOnSignal.size())
        throw ConversionFailure(ExitCode::OutputNotWritable, "output path too long: " + destination);
    // Held until the constructor returns or throws.
    const HeldSignals held;
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        throw ConversionFailure(ExitCode::OutputNotWritable,
                                "cannot write " + destination + ": " + std::strerror(errno));
    // mkstemp has replaced the X's in place, so `pattern` is now the real name, of the same length
    // as the one checked above.
    temporaryPath = pattern;
    watchSignals(temporaryPath);
    // mkstemp makes the file private; the output gets the permissions any new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    file = Core::make<Core::IO::FileStream>(Core::IO::FileDescriptor(descriptor), Core::String(temporaryPath));
}

OutputFile::~OutputFile()
{
    file = nullptr;
    if (!committed)
        ::unlink(temporaryPath.c_str());
    // Comes after the unlink, so that a signal before that point still removes the file.
    stopWatchingSignals();
}

void OutputFile::commit()
{
    // The copy reads the file by name through a handle of its own and would miss anything still
    // buffered here.
    file->flush();
    if (destination == "-") {
        copyToStandardOutput();
        ::unlink(temporaryPath.c_str());
    } else if (std::rename(temporaryPath.c_str(), destination.c_str()) != 0) {
        throw ConversionFailure(ExitCode::OutputNotWritable,
                                "cannot write " + destination + ": " + std::strerror(errno));
    }
    // Reached only when nothing above threw; otherwise the destructor still removes the temporary
    // file.
    committed = true;
}

void OutputFile::copyToStandardOutput()
{
    std::FILE* input = std::fopen(temporaryPath.c_str(), "rb");
    if (!input)
        throw ConversionFailure(ExitCode::OutputNotWritable, "cannot read back " + temporaryPath);
    std::array<char, 65536> chunk{};
    bool written = true;
    for (size_t count; written && (count = std::fread(chunk.data(), 1, chunk.size(), input)) > 0;)
        written = std::fwrite(chunk.data(), 1, count, stdout) == count;
    std::fclose(input);
    // fwrite may only have filled stdout's buffer, so a full disk or closed pipe can first show at
    // the flush.
    if (!written || std::fflush(stdout) != 0)
        throw ConversionFailure(ExitCode::OutputNotWritable, "cannot write to standard output");
}

} // namespace Pdf2Ps
