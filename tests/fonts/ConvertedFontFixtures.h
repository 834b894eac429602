#pragma once

// The font files and the program hand-over that the converted-font tests share.

#include "drawing/ResourceManagerImpl.h"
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

// Hands a font program over as the source document's own, for the family in regular style. The
// one place that reaches the hand-over.
inline SmartPtr<Drawing::Fonts::FontProgram> handOver(Drawing::IOutputContext& document, const std::string& bytes,
                                                      const char* family, bool twoByteGlyphCodes)
{
    const SmartPtr<Drawing::ResourceManager> manager = document.getResourceManager();
    auto* resources = dynamic_cast<Drawing::ResourceManagerImpl*>(manager.get());
    EXPECT_NE(resources, nullptr);
    return resources->addEmbeddedFont(Core::ByteArray(std::string_view(bytes)), Core::String(family), false, false,
                                      twoByteGlyphCodes);
}

} // namespace kvpsTest
