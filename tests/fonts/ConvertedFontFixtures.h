#pragma once

// The font files and the program hand-over that the converted-font tests share.

#include "fonts/FontProgram.h"
#include "kvps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kvpsTest {

// A name-keyed CFF in OpenType, a CID-keyed CFF in a collection, TrueType with glyph names and
// TrueType whose post table (format 3) names no glyph.
inline constexpr const char* nimbusSansFile = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline constexpr const char* notoSansCJKFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* dejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* droidFallbackFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

inline std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands a font program over as the source document's own, for the family in regular style.
inline SmartPtr<Drawing::Fonts::FontProgram> handOver(Drawing::IOutputContext& document, const std::string& bytes,
                                                      const char* family, bool twoByteGlyphCodes)
{
    return document.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(bytes)),
                                                          Core::String(family), false, false, twoByteGlyphCodes);
}

} // namespace kvpsTest
