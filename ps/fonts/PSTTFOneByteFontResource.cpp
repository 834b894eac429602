#include "fonts/PSTTFOneByteFontResource.h"

#include "fonts/FontScriptIterator.h"
#include "fonts/PSShapedText.h"
#include "fonts/TTFToType42.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace Drawing::PS {

namespace {

// The program to write and each code's glyph in it: the cut to the glyphs shown, renumbered,
// where it is smaller than the whole program and reads as a Type 42 font.
struct WrittenProgram {
    Core::ByteArray data;
    std::vector<int> idsByCode;
};

WrittenProgram writtenProgram(const Fonts::FontProgram& program, const std::vector<int>& glyphsByCode)
{
    std::vector<int> shown;
    for (const int glyph : glyphsByCode) {
        if (glyph != Fonts::NoGlyph)
            shown.push_back(glyph);
    }
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    Fonts::FontProgram::RenumberedSubset cut = program.subsetRenumbered(shown);
    // The whole program is copied only when it is what gets written.
    const std::optional<std::string_view> inPlace = program.fontDataInPlace();
    const size_t wholeSize = inPlace ? inPlace->size() : program.getFontData().size();
    if (cut.font.size() == 0 || cut.font.size() >= wholeSize || !TTFToType42::readable(cut.font.view()))
        return {program.getFontData(), glyphsByCode};
    WrittenProgram written{std::move(cut.font), glyphsByCode};
    // A glyph the cut left out shows .notdef, as an id the font lacks does.
    for (int& glyph : written.idsByCode) {
        if (glyph == Fonts::NoGlyph)
            continue;
        const auto index = static_cast<size_t>(glyph);
        glyph = index < cut.newIds.size() && cut.newIds[index] != Fonts::NoGlyph ? cut.newIds[index] : 0;
    }
    return written;
}

} // namespace

PSTTFOneByteFontResource::PSTTFOneByteFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program,
                                                   Core::String familyName, bool kerning)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning)
{
    givePrintableCodesFirst();
}

std::vector<int> PSTTFOneByteFontResource::shapedGlyphs(const Core::String& run) const
{
    const Fonts::FontProgram& program = *getFontProgram();
    const SmartPtr<Core::RefVector<int>> glyphs = program.getGlyphIds(run, false);
    program.getGlyphPositions(run, glyphs);
    return std::vector<int>(glyphs->begin(), glyphs->end());
}

PSFontResource::AddTextResult PSTTFOneByteFontResource::addText(const Core::String& text)
{
    const Fonts::FontProgram& program = *getFontProgram();
    if (!program.isComplexScript(text))
        return PSFontResource::addText(text);
    std::vector<int> glyphs;
    for (Fonts::FontScriptIterator runs(text, false); runs.hasMore();) {
        const Core::String run = runs.next().getText();
        if (program.isComplexScript(run)) {
            const std::vector<int> shaped = shapedGlyphs(run);
            glyphs.insert(glyphs.end(), shaped.begin(), shaped.end());
        } else {
            const SmartPtr<Core::RefVector<int>> plain = program.getGlyphIds(run, false);
            glyphs.insert(glyphs.end(), plain->begin(), plain->end());
        }
    }
    return addGlyphs(glyphs);
}

int PSTTFOneByteFontResource::getCodedLength(const Fonts::FontScript& run) const
{
    const Core::String& text = run.getText();
    if (!getFontProgram()->isComplexScript(text))
        return PSFontResource::getCodedLength(run);
    const auto fits = [this](const Core::String& part) {
        const std::vector<int> glyphs = shapedGlyphs(part);
        return getCodedGlyphCount(glyphs) == glyphs.size();
    };
    if (fits(text))
        return text.length();
    // The longest part up to a space that fits. A resource with no codes given takes at least
    // the first word: a word of more than 256 distinct glyphs raises UnreacheableCodeException.
    int coded = 0;
    for (int end = 0; end < text.length(); ++end) {
        if (text[end] != u' ')
            continue;
        if (!fits(text.subString(0, end)))
            break;
        coded = end + 1;
    }
    if (coded == 0 && getCodes().empty()) {
        const int space = text.find(Core::String(" "));
        return space < 0 ? text.length() : space + 1;
    }
    return coded;
}

bool PSTTFOneByteFontResource::appendGlyphCode(std::string& code, int glyph)
{
    return glyph > 0 && PSFontResource::appendGlyphCode(code, glyph);
}

SmartPtr<PSTextContent> PSTTFOneByteFontResource::getTextContent(const Fonts::FontScript& run, float size,
                                                                 float spacing)
{
    if (!getFontProgram()->isComplexScript(run.getText()))
        return PSFontResource::getTextContent(run, size, spacing);
    // Shaped runs draw .notdef where shaping gives it, as the Type 0 form does.
    return shapedTextContent(*getFontProgram(), run.getText(), run.isRTL(), size,
                             [this](std::string& code, int glyph) { PSFontResource::appendGlyphCode(code, glyph); });
}

std::string PSTTFOneByteFontResource::resourceText() const
{
    // The whole text is made first: a font that cannot be converted leaves no half resource.
    const WrittenProgram written = writtenProgram(*getFontProgram(), getGlyphsByCode());
    std::string text = resourceComment(escapeFontName(getFontName()).toUTF8());
    text += TTFToType42(written.data).simpleFontText(getFontKey().toUTF8(), written.idsByCode);
    text += "%%EndResource\n";
    return text;
}

void PSTTFOneByteFontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    const std::string text = resourceText();
    stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Drawing::PS
