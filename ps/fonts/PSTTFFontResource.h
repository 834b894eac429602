#pragma once

#include "fonts/PSFontResource.h"

#include <set>
#include <vector>

namespace Drawing::PS {

// A TrueType font from the system, embedded as a Type 0 font over Type 42 descendants of the
// glyphs the document used. Text addresses glyphs by two-byte codes equal to their ids, so one
// resource serves the font for the whole document and is never full. Its codes come from its own
// code strings rather than from the base's one-byte codes, so is16Bit stays false.
class PSTTFFontResource : public PSFontResource {
public:
    PSTTFFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName, bool kerning);

    AddTextResult addText(const Core::String&) override { return AddTextResult::NothingNew; }
    AddTextResult addGlyphs(const std::vector<int>&) override { return AddTextResult::NothingNew; }
    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    // Code strings for a simple run; for a run that needs shaping, command lines that place every
    // shaped glyph, in visual order.
    SmartPtr<PSTextContent> getTextContent(const Fonts::FontScript& run, float size, float spacing) override;
    void addGlyph(int) override {}
    bool is16Bit() const override { return false; }
    Core::String getFontName() const override { return getUniqueName(); }
    int getCodedLength(const Fonts::FontScript& run) const override { return run.getText().length(); }
    size_t getCodedGlyphCount(const std::vector<int>& glyphs) const override { return glyphs.size(); }

    // The glyph ids used so far.
    const std::set<int>& getGlyphIds() const noexcept { return usedGlyphs; }

protected:
    // Glyph 0 (.notdef) counts as missing, as -1 does.
    bool appendGlyphCode(std::string& code, int glyph) override;

private:
    void noteGlyph(int glyph);

    std::set<int> usedGlyphs;
    // By glyph id: whether usedGlyphs holds it, so that a glyph seen before costs no tree search.
    std::vector<bool> seen;
};

} // namespace Drawing::PS
