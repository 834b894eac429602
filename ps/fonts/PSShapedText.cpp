#include "fonts/PSShapedText.h"

#include "core/NumberFormat.h"

#include <algorithm>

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

} // namespace

// The glyphs are walked in visual order: a right-to-left run from its last shaped glyph, a
// left-to-right one (Devanagari, Thai) from its first, whose vowel signs shaping already moved.
SmartPtr<PSTextContent> shapedTextContent(const Fonts::FontProgram& program, const Core::String& run, bool rightToLeft,
                                          float size,
                                          const std::function<void(std::string& code, int glyph)>& appendCode)
{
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
        PSShapedGlyph shaped;
        appendCode(shaped.code, glyph);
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

} // namespace Drawing::PS
