#pragma once

#include "fonts/PSFontResource.h"

#include <vector>

namespace Drawing::PS {

// A TrueType font from the system, embedded as one Type 42 font of up to 256 one-byte codes over
// the font cut down to the glyphs those codes show and renumbered (the whole font where the cut
// is no smaller). Compact output takes it in place of the Type 0 form: a glyph costs one byte of
// text and the font only the outlines shown. A font showing more glyphs gets further resources.
class PSTTFOneByteFontResource : public PSFontResource {
public:
    PSTTFOneByteFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                             bool kerning);

    // A run that needs shaping is counted by the glyphs shaping gives, not by its characters'.
    AddTextResult addText(const Core::String& text) override;
    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    // For a run that needs shaping, command lines that place every shaped glyph, in visual order.
    SmartPtr<PSTextContent> getTextContent(const Fonts::FontScript& run, float size, float spacing) override;
    bool is16Bit() const override { return false; }
    Core::String getFontName() const override { return getUniqueName(); }
    // A run that needs shaping is cut only after a space, where shaping starts afresh.
    int getCodedLength(const Fonts::FontScript& run) const override;

    // What writeResource writes.
    std::string resourceText() const;

protected:
    // Glyph 0 (.notdef) counts as missing in plain text, as it does in the Type 0 form.
    bool appendGlyphCode(std::string& code, int glyph) override;

private:
    std::vector<int> shapedGlyphs(const Core::String& run) const;
};

} // namespace Drawing::PS
