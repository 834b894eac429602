#pragma once

#include "core/ByteArray.h"
#include "fonts/FontHandles.h"

#include <memory>
#include <mutex>
#include <string>

namespace Drawing::Fonts {

// The bytes of a font file, shared by the libraries that read them in place.
using FontBytes = std::shared_ptr<const Core::ByteArray>;

// A FreeType face opened on font bytes in memory, with a FreeType library of its own so that
// faces never share FreeType state. A face is not safe for concurrent use: hold guard() while
// calling FreeType on it after construction.
class FreeTypeFace {
public:
    // Opens face faceIndex of the bytes and attaches the metrics file (AFM, kerning of a
    // Type 1 font) when one is named. Bytes FreeType cannot read raise
    // InvalidArgumentException.
    FreeTypeFace(FontBytes bytes, int faceIndex, const std::string& metricsFile);

    FT_Face get() const noexcept { return face.get(); }
    const FontBytes& getBytes() const noexcept { return bytes; }
    std::mutex& guard() const noexcept { return mutex; }

private:
    FontBytes bytes;
    FreeTypeLibraryHandle library;
    FreeTypeFaceHandle face;
    mutable std::mutex mutex;
};

} // namespace Drawing::Fonts
