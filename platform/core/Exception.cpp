/*
 * Builds the text that what() returns from kind, code, message and source location, and rebuilds
 * it when the location is recorded.
 */
#include "core/Exception.h"

#include "core/Log.h"
#include "core/SmartPtr.h"

namespace Core {

Exception::Exception(int code) : Exception(code, String::loadString(code)) {}

Exception::Exception(int code, const String& message) : code(code), message(message)
{
    // During this constructor kind() is still the base version, so derived constructors call
    // updateWhat again to get their own name into the text.
    updateWhat();
}

Exception& Exception::initCodeLocation(const char* sourceFile, int sourceLine)
{
    // A null file name becomes empty, which leaves the location out of the text.
    file = sourceFile ? sourceFile : "";
    line = sourceLine;
    updateWhat();
    return *this;
}

void Exception::updateWhat()
{
    whatText = std::string(kind()) + " (" + std::to_string(code) + ")";
    if (!message.empty())
        whatText += ": " + message.toUTF8();
    if (!file.empty())
        whatText += " [" + file + ":" + std::to_string(line) + "]";
}

void Exception::logError() const
{
    Log::error(String(whatText));
}

void throwNullPointer(const char* what)
{
    raise(NullPointerException(String(what)), __FILE__, __LINE__);
}

} // namespace Core
