#pragma once

#include "core/ByteArray.h"
#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"

namespace Drawing::Fonts {
class FontProgram;
}

namespace Drawing {

class Font;

// Finds the resources that drawing calls refer to by description, such as the program of a font.
class ResourceManager : public Core::Object {
public:
    virtual SmartPtr<Fonts::FontProgram> getFont(SmartPtr<Font> font) = 0;
    // True when the font's program came with the source document rather than from the system.
    virtual bool hasEmbeddedFontResource(SmartPtr<Font> font) = 0;
    // Hands over a font program that came with the source document, for the family (compared
    // without case) and style, and returns it: text and glyph runs in fonts of that family and
    // style use it from then on, in the document, its fragments and its pattern cells, and a
    // later program for the same family and style takes over from it for the text that follows.
    // Any form a document carries: TrueType (with no cmap or a (3,0) symbol cmap), OpenType,
    // a bare CFF font (name- or CID-keyed), Type 1 (segmented binary, plain text, or a PDF
    // FontFile whose encrypted part is binary and whose trailer may be missing).
    // `twoByteGlyphCodes` tells that its glyphs are addressed by two-byte codes equal to their
    // ids. Data no font parser accepts raises InvalidArgumentException and registers nothing.
    virtual SmartPtr<Fonts::FontProgram> addEmbeddedFont(const Core::ByteArray& bytes, const Core::String& family,
                                                         bool bold, bool italic, bool twoByteGlyphCodes) = 0;
};

} // namespace Drawing
