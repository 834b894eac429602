/*
 * Makes a uniquely named file in the temporary directory and unlinks it when the next one replaces
 * it or its owner is destroyed. createNew joins directory and cleaned prefix into a pattern, then
 * hands the descriptor from mkstemp to a FileStream. A non-empty fileName marks that there is a
 * file to unlink.
 */
#include "core/TmpFile.h"

#include "core/Exception.h"
#include "core/FileStream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Core::IO {

namespace {

std::string temporaryDirectory()
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string directory = fromEnvironment && *fromEnvironment ? fromEnvironment : "/tmp";
    // The size check keeps a bare "/" whole, while "/var/tmp//" becomes "/var/tmp".
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::string safePrefix(const String& prefix)
{
    std::string result = prefix.toUTF8();
    for (char& c : result) {
        // A zero character would end the pattern early and cut off the X's that mkstemp requires.
        if (c == '/' || c == '\0')
            c = '_';
    }
    return result;
}

} // namespace

TmpFile::~TmpFile()
{
    removeFile();
}

void TmpFile::removeFile() noexcept
{
    stream = nullptr;
    if (!fileName.empty())
        ::unlink(fileName.toUTF8().c_str());
    fileName = String();
}

void TmpFile::createNew(const String& prefix)
{
    removeFile();
    std::string pattern = temporaryDirectory() + "/" + safePrefix(prefix) + "kvps-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemp creates the file with mode 0600 and never reuses an existing name.
    FileDescriptor descriptor(::mkstemp(name.data()));
    if (descriptor.get() < 0)
        raise(IOException(String("cannot create a temporary file in ") + String(temporaryDirectory()) + String(": ")
                          + String(std::strerror(errno))),
              __FILE__, __LINE__);
    try {
        fileName = String(name.data());
        stream = new FileStream(std::move(descriptor), fileName);
    } catch (...) {
        ::unlink(name.data());
        fileName = String();
        throw;
    }
}

} // namespace Core::IO
