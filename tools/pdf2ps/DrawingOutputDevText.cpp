// Text: glyphs by id in runs of one string each, from a font's embedded program or, for a simple
// font without one, by glyph name from the standard font standing in; the rest (CID fonts
// without a usable program, names the standard font lacks) as Unicode text in a standard font,
// glyph by glyph at poppler's positions.

#include "DrawingOutputDev.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "ObjectBounds.h"
#include "PdfFontPrograms.h"
#include "StandardFontSubstitute.h"
#include "Warnings.h"

#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/IOutputContext.h"
#include "drawing/Path.h"
#include "drawing/Stroke.h"
#include "fonts/FontProgram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

// The code of the library's refusal of a CFF program its converter cannot read.
constexpr int unconvertibleCffProgram = 41002;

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

// Whether the run's stroke, its width and dashes taken into text space, is the stroke the PDF
// asks for: only if text space maps circles to circles (no horizontal scaling, no stretch or
// slant) and there are no dashes, whose lengths the run would not scale.
bool strokesInTextSpace(GfxState& state)
{
    double dashStart = 0;
    if (!state.getLineDash(&dashStart).empty())
        return false;
    const double* textMatrix = state.getTextMat();
    const double a = state.getHorizScaling() * textMatrix[0];
    const double b = state.getHorizScaling() * textMatrix[1];
    const double c = textMatrix[2];
    const double d = textMatrix[3];
    const double tolerance = 1e-6 * (a * a + b * b + c * c + d * d);
    return std::abs(a * a + b * b - c * c - d * d) <= tolerance && std::abs(a * c + b * d) <= tolerance;
}

} // namespace

std::optional<DrawingOutputDev::TextSpace> DrawingOutputDev::textGeometryOf(GfxState* state) const
{
    const double fontSize = state->getFontSize();
    if (!std::isfinite(fontSize) || fontSize == 0)
        return std::nullopt;
    // Text space, with the horizontal scaling and the sign of the size folded in, to user
    // space; the glyph's own y points up, the drawing library's down.
    const double* textMatrix = state->getTextMat();
    const double scale = state->getHorizScaling() * (fontSize < 0 ? -1 : 1);
    const double sign = fontSize < 0 ? -1 : 1;
    const Matrix textToUser(static_cast<float>(scale * textMatrix[0]), static_cast<float>(scale * textMatrix[1]),
                            static_cast<float>(sign * textMatrix[2]), static_cast<float>(sign * textMatrix[3]), 0, 0);
    if (!textToUser.isInvertible())
        return std::nullopt;
    TextSpace space;
    space.userToText = textToUser;
    space.userToText.invert();
    const Matrix flip(1, 0, 0, -1, 0, 0);
    space.glyphsToUser = compose(flip, textToUser);
    space.drawing = compose(space.glyphsToUser, userToSheet(*state));
    space.fontSize = static_cast<float>(std::abs(fontSize));
    return space;
}

std::optional<DrawingOutputDev::TextSpace> DrawingOutputDev::textSpaceOf(GfxState* state)
{
    std::optional<TextSpace> space = textGeometryOf(state);
    if (!space)
        return std::nullopt;
    const int mode = state->getRender();
    space->fill = rendersFill(mode) ? fillBrush(state) : nullptr;
    if (rendersStroke(mode)) {
        // The line width is given in user space; the text space is scaled by the text matrix.
        const double* textMatrix = state->getTextMat();
        const double textScale = std::sqrt(std::abs(textMatrix[0] * textMatrix[3] - textMatrix[1] * textMatrix[2])
                                           * std::abs(state->getHorizScaling()));
        space->stroke = strokeFor(state, state->getLineWidth() / (textScale > 0 ? textScale : 1));
    }
    if (!space->fill && !space->stroke)
        return std::nullopt;
    return space;
}

DrawingOutputDev::Coverage DrawingOutputDev::glyphCoverage(GfxState& state, double x, double y)
{
    const int mode = state.getRender();
    Coverage coverage;
    coverage.box = glyphBounds(state, x, y);
    coverage.opacity = std::min(rendersFill(mode) ? state.getFillOpacity() : 1.0,
                                rendersStroke(mode) ? state.getStrokeOpacity() : 1.0);
    coverage.opaqueWhite =
        !rendersStroke(mode) && GfxColorConverter::isWhite(state.getFillColorSpace(), *state.getFillColor());
    return coverage;
}

PointF DrawingOutputDev::TextSpace::originOf(double userX, double userY) const
{
    float x = static_cast<float>(userX);
    float y = static_cast<float>(userY);
    userToText.transformPoint(x, y);
    return {x, -y};
}

void DrawingOutputDev::drawChar(GfxState* state, double x, double y, double, double, double originX, double originY,
                                CharCode code, int, const Unicode* unicode, int unicodeLength)
{
    if (!state->getFont())
        return;
    const int mode = state->getRender();
    const GfxFont& source = *state->getFont();
    const PdfFontProgram* program = fonts.find(*state->getFont(), document.getXRef());
    const int glyph = program ? program->glyphs.glyphFor(code) : Drawing::Fonts::NoGlyph;
    const bool drawnByGlyph = program && glyph >= 0 && glyph < program->program->getGlyphCount();
    if (mode >= 4) {
        if (drawnByGlyph)
            addToTextClip(state, *program, x - originX, y - originY, glyph);
        else
            textClipIncomplete = true;
    }
    if ((mode & 3) == 3 || !drawsNow(state, glyphCoverage(*state, x - originX, y - originY)))
        return;
    if (drawnByGlyph) {
        if (rendersStroke(mode) && !strokesInTextSpace(*state))
            paintGlyphOutline(state, *program, x - originX, y - originY, glyph);
        else
            addToGlyphRun(state, *program, x - originX, y - originY, static_cast<uint32_t>(glyph));
        return;
    }
    if (program) {
        if (program->embedded) {
            warnings.warn("character without a glyph in its embedded font skipped",
                          StandardFontSubstitute::baseName(source));
            return;
        }
        // A name the standard font does not know: its Unicode text may still find a glyph there,
        // drawn after the glyphs before it.
        flushGlyphRun();
    }
    if (unicodeLength == 0) {
        warnings.warn("glyph without Unicode skipped", StandardFontSubstitute::baseName(source));
        return;
    }
    drawSubstituteText(state, x - originX, y - originY, unicode, unicodeLength);
}

SmartPtr<Path> DrawingOutputDev::placedOutline(const TextSpace& space, const PdfFontProgram& program, double x,
                                               double y, int glyph)
{
    const SmartPtr<Path> outline = program.program->getGlyphOutline(glyph)->clone();
    const float scale = space.fontSize / static_cast<float>(program.program->getMetrics().unitsPerEm);
    const PointF origin = space.originOf(x, y);
    outline->transform(Matrix(scale, 0, 0, -scale, origin.x, origin.y));
    return outline;
}

// The glyph's outline, placed as its run places it, joins the text object's clip.
void DrawingOutputDev::addToTextClip(GfxState* state, const PdfFontProgram& program, double x, double y, int glyph)
{
    drawGuarded([&] {
        const std::optional<TextSpace> space = textGeometryOf(state);
        if (!textClip)
            textClip = Core::make<Path>();
        if (!space)
            return;
        const SmartPtr<Path> outline = placedOutline(*space, program, x, y, glyph);
        outline->transform(space->drawing);
        for (int index = 0; index < outline->getCommandCount(); ++index)
            textClip->addCommand(outline->getCommandAt(index));
    });
}

// Filled (in mode 2) and stroked as a path under the page's transform, so that the line width and
// dashes are the user-space lengths the PDF gives.
void DrawingOutputDev::paintGlyphOutline(GfxState* state, const PdfFontProgram& program, double x, double y, int glyph)
{
    drawObject([&] {
        const std::optional<TextSpace> space = textGeometryOf(state);
        const SmartPtr<Stroke> stroke = strokeFor(state, state->getLineWidth());
        const SmartPtr<Brush> fill = rendersFill(state->getRender()) ? fillBrush(state) : nullptr;
        if (!space || (!stroke && !fill))
            return;
        const SmartPtr<Path> outline = placedOutline(*space, program, x, y, glyph);
        outline->transform(space->glyphsToUser);
        applyClip();
        target->setTransform(userToSheet(*state));
        target->setFill(fill);
        target->setStroke(stroke);
        target->drawPath(outline);
    });
}

void DrawingOutputDev::beginTextObject(GfxState*)
{
    textClip = nullptr;
    textClipIncomplete = false;
}

void DrawingOutputDev::endTextObject(GfxState*)
{
    flushGlyphRun();
    SmartPtr<Path> outlines = std::exchange(textClip, nullptr);
    if (std::exchange(textClipIncomplete, false)) {
        // Clipping to part of the glyphs would hide what the others let through.
        warnings.warn("text clip ignored", "a glyph in a clip mode has no outline to clip to");
        return;
    }
    if (!outlines)
        return;
    // Glyphs that draw nothing (spaces) clip everything away, as they enclose nothing.
    clips.push_back({outlines->isEmpty() ? pathEnclosingNothing() : outlines, ClipRule::NonZero});
    clipChanged = true;
}

DrawingOutputDev::RunKey DrawingOutputDev::RunKey::of(GfxState& state)
{
    RunKey key;
    key.source = state.getFont().get();
    const double* textMatrix = state.getTextMat();
    std::copy(textMatrix, textMatrix + 4, key.textMatrix.begin());
    const double* ctm = state.getCTM();
    std::copy(ctm, ctm + 6, key.ctm.begin());
    key.horizontalScaling = state.getHorizScaling();
    key.fontSize = state.getFontSize();
    key.render = state.getRender();
    // The components a colour space reads; the rest are left at zero.
    const auto copyComponents = [](const GfxColorSpace* space, const GfxColor* color,
                                   std::array<GfxColorComp, gfxColorMaxComps>& to) {
        const int count = space && color ? std::clamp(space->getNComps(), 0, gfxColorMaxComps) : 0;
        std::copy(color ? color->c : nullptr, color ? color->c + count : nullptr, to.begin());
    };
    key.fillSpace = state.getFillColorSpace();
    copyComponents(key.fillSpace, state.getFillColor(), key.fill);
    key.fillOpacity = state.getFillOpacity();
    key.strokeSpace = state.getStrokeColorSpace();
    copyComponents(key.strokeSpace, state.getStrokeColor(), key.stroke);
    key.strokeOpacity = state.getStrokeOpacity();
    key.lineWidth = state.getLineWidth();
    key.cap = state.getLineCap();
    key.join = state.getLineJoin();
    key.miterLimit = state.getMiterLimit();
    key.dashes = state.getLineDash(&key.dashStart);
    key.blendMode = state.getBlendMode();
    return key;
}

// The glyph joins the pending run when it shares the run's key and baseline; else the run is
// drawn and the glyph starts the next.
void DrawingOutputDev::addToGlyphRun(GfxState* state, const PdfFontProgram& program, double x, double y, uint32_t glyph)
{
    drawGuarded([&] {
        RunKey key = RunKey::of(*state);
        if (pendingRun.program
            && (key != pendingRun.key || &program != pendingRun.program
                || pendingRun.space.originOf(x, y).y != pendingRun.origins.back().y))
            flushGlyphRun();
        if (!pendingRun.program) {
            std::optional<TextSpace> space = textSpaceOf(state);
            if (!space)
                return;
            pendingRun.key = std::move(key);
            pendingRun.program = &program;
            pendingRun.space = std::move(*space);
        }
        pendingRun.glyphIds.push_back(glyph);
        pendingRun.origins.push_back(pendingRun.space.originOf(x, y));
    });
}

void DrawingOutputDev::flushGlyphRun()
{
    if (pendingRun.glyphIds.empty())
        return;
    const GlyphRun run = std::exchange(pendingRun, GlyphRun{});
    drawGuarded([&] {
        applyClip();
        target->setTransform(run.space.drawing);
        const PdfFontProgram& program = *run.program;
        target->setFont(Core::make<Font>(program.family, program.bold, program.italic, run.space.fontSize));
        target->setFill(run.space.fill);
        target->setStroke(run.space.stroke);
        try {
            target->drawGlyphs(run.glyphIds, run.origins);
        } catch (const Core::Exception& refused) {
            // A CFF program that the font library reads but the writer's converter does not: the
            // library refuses its text before writing any of it.
            if (refused.getCode() != unconvertibleCffProgram)
                throw;
            warnings.warn("glyphs of an embedded font the writer cannot convert skipped", program.family.toUTF8());
        }
    });
}

// Text no program draws by glyph: its Unicode text in a standard font substitute, placed where
// poppler puts the glyph.
void DrawingOutputDev::drawSubstituteText(GfxState* state, double x, double y, const Unicode* unicode,
                                          int unicodeLength)
{
    drawObject([&] {
        const std::u16string text = utf16(unicode, unicodeLength);
        if (text.empty() || text == u" ")
            return;
        const std::optional<TextSpace> space = textSpaceOf(state);
        if (!space)
            return;
        const GfxFont* source = state->getFont().get();
        if (source != currentFontSource || space->fontSize != currentFontSize) {
            currentFontSource = source;
            currentFontSize = space->fontSize;
            const std::string stood = StandardFontSubstitute::baseName(*source) + " as ";
            currentFont = cjkFonts.forFont(*source, space->fontSize);
            if (currentFont) {
                warnings.warn("text drawn in a system font", stood + currentFont->getFontFamily().toUTF8());
            } else {
                currentFont = StandardFontSubstitute::forFont(*source, space->fontSize);
                if (!StandardFontSubstitute::isStandardFont(*source))
                    warnings.warn("text drawn in a standard font", stood + currentFont->getFontFamily().toUTF8());
            }
        }
        const PointF origin = space->originOf(x, y);
        applyClip();
        target->setTransform(space->drawing);
        target->setFont(currentFont);
        target->setFill(space->fill);
        target->setStroke(space->stroke);
        const Core::String drawn{std::u16string(text)};
        target->drawText(drawn, static_cast<int>(text.size()), origin.x, origin.y, 0, false);
    });
}

} // namespace Pdf2Ps
