// Text: glyph by glyph at poppler's positions, in a standard font until glyph runs land.

#include "DrawingOutputDev.h"

#include "GfxPathConverter.h"
#include "StandardFontSubstitute.h"
#include "Warnings.h"

#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/IOutputContext.h"
#include "drawing/Stroke.h"

#include <cmath>
#include <string>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

// Text render modes: bit 0 strokes, 0 and 2 fill, 3 paints nothing, 4 and up also clip.
bool rendersFill(int mode)
{
    return (mode & 3) == 0 || (mode & 3) == 2;
}

bool rendersStroke(int mode)
{
    return (mode & 3) == 1 || (mode & 3) == 2;
}

std::u16string utf16(const Unicode* unicode, int length)
{
    std::u16string text;
    for (int index = 0; index < length; ++index) {
        const Unicode code = unicode[index];
        if (code >= 0x10000 && code <= 0x10FFFF) {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (code < 0xD800 || (code >= 0xE000 && code < 0x10000)) {
            text += static_cast<char16_t>(code);
        }
    }
    return text;
}

} // namespace

void DrawingOutputDev::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                                CharCode, int, const Unicode* unicode, int unicodeLength)
{
    const int mode = state->getRender();
    if ((mode & 3) == 3)
        return;
    if (mode >= 4)
        warnings.warn("text clip modes drawn without their clip", "text outlines are not available yet");
    if (!state->getFont())
        return;
    if (unicodeLength == 0) {
        warnings.warn("glyph without Unicode skipped", StandardFontSubstitute::baseName(*state->getFont()));
        return;
    }
    drawGlyphRun(state, x - originX, y - originY, unicode, unicodeLength);
}

// The place glyph runs plug in: with them the glyph is drawn by id from the document's own
// program (under the same matrix, at the same origin); until then it is its Unicode text in a
// standard font substitute, placed where poppler puts the glyph.
void DrawingOutputDev::drawGlyphRun(GfxState* state, double x, double y, const Unicode* unicode, int unicodeLength)
{
    drawObject([&] {
        const std::u16string text = utf16(unicode, unicodeLength);
        if (text.empty() || text == u" ")
            return;
        const double fontSize = state->getFontSize();
        if (!std::isfinite(fontSize) || fontSize == 0)
            return;
        const GfxFont* source = state->getFont().get();
        if (source != currentFontSource || std::abs(fontSize) != currentFontSize) {
            currentFont = StandardFontSubstitute::forFont(*source, static_cast<float>(std::abs(fontSize)));
            currentFontSource = source;
            currentFontSize = std::abs(fontSize);
            warnings.warn("text drawn in a standard font",
                          StandardFontSubstitute::baseName(*source) + " as " + currentFont->getFontFamily().toUTF8());
        }
        // Text space, with the horizontal scaling and the sign of the size folded in, to user
        // space; the glyph's own y points up, the drawing library's down.
        const double* textMatrix = state->getTextMat();
        const double scale = state->getHorizScaling() * (fontSize < 0 ? -1 : 1);
        const double sign = fontSize < 0 ? -1 : 1;
        Matrix textToUser(static_cast<float>(scale * textMatrix[0]), static_cast<float>(scale * textMatrix[1]),
                          static_cast<float>(sign * textMatrix[2]), static_cast<float>(sign * textMatrix[3]), 0, 0);
        if (!textToUser.isInvertible())
            return;
        Matrix userToText = textToUser;
        userToText.invert();
        float originX = static_cast<float>(x);
        float originY = static_cast<float>(y);
        userToText.transformPoint(originX, originY);
        const Matrix flip(1, 0, 0, -1, 0, 0);
        const Matrix drawing = compose(compose(flip, textToUser), userToSheet(*state));

        const int mode = state->getRender();
        SmartPtr<Brush> fill = rendersFill(mode) ? fillBrush(state) : nullptr;
        SmartPtr<Stroke> stroke;
        if (rendersStroke(mode)) {
            // The line width is given in user space; the text space is scaled by the text matrix.
            const double textScale =
                std::sqrt(std::abs(textMatrix[0] * textMatrix[3] - textMatrix[1] * textMatrix[2]) * std::abs(scale));
            stroke = strokeFor(state, state->getLineWidth() / (textScale > 0 ? textScale : 1));
        }
        if (!fill && !stroke)
            return;
        applyClip();
        target->setTransform(drawing);
        target->setFont(currentFont);
        target->setFill(fill);
        target->setStroke(stroke);
        const Core::String drawn{std::u16string(text)};
        target->drawText(drawn, static_cast<int>(text.size()), originX, -originY, 0, false);
    });
}

} // namespace Pdf2Ps
