#pragma once

#include "core/ByteArray.h"

#include <string>

namespace Drawing::Fonts {

// A font on the system: its file and the face's index inside it (collections hold several).
struct FontFile {
    std::string path;
    int faceIndex = 0;

    // The file's bytes; a file that cannot be read raises IOException.
    Core::ByteArray read() const;
    // The same path with another extension (".afm" beside a ".t1"), or empty when the path
    // has no extension.
    std::string withExtension(const std::string& extension) const;
};

} // namespace Drawing::Fonts
