/*
 * Reads a font file whole into memory and derives the paths of files beside it.
 */
#include "fonts/FontFile.h"

#include "core/FileStream.h"

namespace Drawing::Fonts {

Core::ByteArray FontFile::read() const
{
    Core::IO::FileStream file(Core::String(path), true, false, false);
    Core::ByteArray bytes(static_cast<size_t>(file.length()));
    size_t done = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full or the file
    // ends.
    while (done < bytes.size()) {
        const size_t got = file.readBytes(bytes.ptr() + done, bytes.size() - done);
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

std::string FontFile::withExtension(const std::string& extension) const
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "/fonts.d/abc" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(0, dot) + extension;
}

} // namespace Drawing::Fonts
