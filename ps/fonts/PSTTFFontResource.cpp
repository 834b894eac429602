#include "fonts/PSTTFFontResource.h"

#include "fonts/PSShapedText.h"
#include "fonts/TTFToType42.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// The high byte in octal, the low byte as itself where it is printable: glyph 321 gives \001A.
void appendGlyphIdCode(std::string& code, int glyph)
{
    PSSyntax::appendOctalEscape(code, static_cast<uint8_t>(glyph >> 8));
    PSSyntax::appendStringByte(code, static_cast<uint8_t>(glyph));
}

} // namespace

PSTTFFontResource::PSTTFFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                                     bool kerning)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning)
{}

bool PSTTFFontResource::appendGlyphCode(std::string& code, int glyph)
{
    if (glyph <= 0)
        return false;
    noteGlyph(glyph);
    appendGlyphIdCode(code, glyph);
    return true;
}

void PSTTFFontResource::noteGlyph(int glyph)
{
    const auto index = static_cast<size_t>(glyph);
    if (index >= seen.size())
        seen.resize(index + 1);
    if (!seen[index]) {
        seen[index] = true;
        usedGlyphs.insert(glyph);
    }
}

SmartPtr<PSTextContent> PSTTFFontResource::getTextContent(const Fonts::FontScript& run, float size, float spacing)
{
    if (getFontProgram()->isComplexScript(run.getText()))
        return shapedTextContent(*getFontProgram(), run.getText(), run.isRTL(), size,
                                 [this](std::string& code, int glyph) {
                                     if (glyph > 0)
                                         noteGlyph(glyph);
                                     appendGlyphIdCode(code, glyph);
                                 });
    return PSFontResource::getTextContent(run, size, spacing);
}

void PSTTFFontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    const std::string key = getFontKey().toUTF8();
    // The whole text is made first: a font that cannot be converted leaves no half resource.
    const TTFToType42 converter(*getFontProgram(), usedGlyphs);
    std::string text = resourceComment(escapeFontName(getFontName()).toUTF8());
    text += converter.fontText(key);
    text += "%%EndResource\n/" + key + " /" + key + "_font 0 makeTTFFont\n";
    stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Drawing::PS
