#include "fonts/PSTTFFontResource.h"

#include "core/NumberFormat.h"
#include "fonts/TTFToType42.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

void appendNumber(std::string& out, float value)
{
    char buffer[Core::NumberFormat::maxChars];
    out.append(buffer, Core::NumberFormat::shortest(buffer, value));
}

// % -   (one shaped glyph: drawn from the pen moved by its offset inside a level of its own, then
// the pen moves on)   "q dx -dy rm2 [(code)] TjfillKern f Q advance 0 rm2 "
std::string commandText(const PSShapedGlyph& glyph)
{
    std::string text = "q ";
    if (glyph.hasOffset()) {
        appendNumber(text, glyph.xOffset);
        text += ' ';
        // The page's y axis points down.
        appendNumber(text, 0.0f - glyph.yOffset);
        text += " rm2 ";
    }
    text += "[(" + glyph.code + ")] TjfillKern f Q ";
    if (glyph.movesPen) {
        appendNumber(text, glyph.penMove);
        text += " 0 rm2 ";
    }
    return text;
}

// The high byte in octal, the low byte as itself where it is printable: glyph 321 gives \001A,
// or with `fewestDigits` \1A. The high byte is always followed by the low byte, so it takes
// three digits where the low byte's text starts with an octal digit.
void appendGlyphIdCode(std::string& code, int glyph, bool fewestDigits)
{
    const auto low = static_cast<uint8_t>(glyph);
    const bool digitFollows = low >= '0' && low <= '7';
    PSSyntax::appendOctalEscape(code, static_cast<uint8_t>(glyph >> 8),
                                fewestDigits && !digitFollows ? PSSyntax::OctalDigits::fewest
                                                              : PSSyntax::OctalDigits::three);
    PSSyntax::appendStringByte(code, low);
}

} // namespace

PSTTFFontResource::PSTTFFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                                     bool kerning, bool fewestDigits)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning), fewestDigits(fewestDigits)
{}

bool PSTTFFontResource::appendGlyphCode(std::string& code, int glyph)
{
    if (glyph <= 0)
        return false;
    noteGlyph(glyph);
    appendGlyphIdCode(code, glyph, fewestDigits);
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
        return shapedContent(run.getText(), run.isRTL(), size);
    return PSFontResource::getTextContent(run, size, spacing);
}

// The glyphs are walked in visual order: a right-to-left run from its last shaped glyph, a
// left-to-right one (Devanagari, Thai) from its first, whose vowel signs shaping already moved.
SmartPtr<PSTextContent> PSTTFFontResource::shapedContent(const Core::String& run, bool rightToLeft, float size)
{
    const Fonts::FontProgram& program = *getFontProgram();
    const SmartPtr<Core::RefVector<int>> glyphIds = program.getGlyphIds(run, false);
    const SmartPtr<Core::RefVector<Fonts::GlyphPosition>> placed = program.getGlyphPositions(run, glyphIds);
    const Core::RefVector<int>& glyphs = *glyphIds;
    const Core::RefVector<Fonts::GlyphPosition>& positions = *placed;
    const int unitsPerEm = program.getMetrics().unitsPerEm > 0 ? program.getMetrics().unitsPerEm : 1000;
    const float scale = size / static_cast<float>(unitsPerEm);

    SmartPtr<PSTextContent> content(new PSTextContent);
    content->kind = PSTextContent::Commands;
    const size_t count = std::min(glyphs.size(), positions.size());
    for (size_t step = 0; step < count; ++step) {
        const size_t k = rightToLeft ? count - 1 - step : step;
        const int glyph = glyphs[k];
        if (glyph == Fonts::NoGlyph)
            continue;
        if (glyph > 0)
            noteGlyph(glyph);
        PSShapedGlyph shaped;
        appendGlyphIdCode(shaped.code, glyph, fewestDigits);
        shaped.xOffset = positions[k].xOffset * scale;
        shaped.yOffset = positions[k].yOffset * scale;
        const float advance = program.getGlyphAdvance(glyph) * scale;
        if (!shaped.hasOffset() && advance != 0) {
            shaped.movesPen = true;
            shaped.penMove = advance;
        } else if (shaped.hasOffset() && positions[k].advances) {
            shaped.movesPen = true;
            shaped.penMove = shaped.xOffset + advance;
        }
        content->addPiece(commandText(shaped));
        content->shaped.push_back(std::move(shaped));
    }
    return content;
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
