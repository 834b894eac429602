/*
 * Receives poppler's drawing callbacks and repeats them on an IOutputContext, converting paths,
 * colours, line styles and clips on the way. startPage resets the state of the page and fixes
 * pageToSheet, on which later coordinates depend. Fills and strokes meet in paintPath, which
 * describes the object to drawsNow and draws it only if told to. Clips gather in a list in sheet
 * coordinates; saveState and restoreState keep copies of it, and clipChanged tells applyClip when
 * the target's clip is out of date.
 */
#include "DrawingOutputDev.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "ObjectBounds.h"
#include "PageLayout.h"
#include "Warnings.h"

#include "core/Exception.h"
#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/IOutputContext.h"
#include "drawing/Path.h"
#include "drawing/RGBColor.h"
#include "drawing/SolidColorBrush.h"
#include "drawing/Stroke.h"

#include <algorithm>
#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

DrawingOutputDev::DrawingOutputDev(SmartPtr<IOutputContext> target, PDFDoc& document, PageLayout& layout,
                                   PdfFontPrograms& fonts, Warnings& warnings, RegionRasterizer* rasterizer)
    : target(std::move(target)), document(document), layout(layout), fonts(fonts), warnings(warnings),
      rasterizer(rasterizer)
{}

DrawingOutputDev::~DrawingOutputDev() = default;

void DrawingOutputDev::reportSkippedObject(const Core::InvalidArgumentException& refused)
{
    warnings.warn("object with unusable numbers skipped", refused.getMessage().toUTF8());
}

void DrawingOutputDev::startPage(int number, GfxState* state, XRef*)
{
    const PagePlacement placement = layout.place(state->getPageWidth(), state->getPageHeight(), warnings);
    pageToSheet = placement.pageToSheet;
    pageNumber = number;
    // The previous page may have ended with saves still open, so nothing of its clips, levels or
    // groups may carry over.
    clips.clear();
    savedLevels.clear();
    softMask = false;
    rasterOnlyLevel = false;
    groupIsSuppressed.clear();
    suppressedGroupDepth = 0;
    // This fits the empty clip list: no clip is sent until one is added, which relies on the
    // target starting a page unclipped.
    clipChanged = false;
    paintedCells.reset(state->getPageWidth(), state->getPageHeight());
    inTextOperator = false;
    textOperatorArea = {};
    pendingRegion = PendingRegion{};
    rendersOnPage = 0;
    target->startPage(placement.sheet);
}

void DrawingOutputDev::endPage()
{
    // Whatever is still held back belongs to this page and has to reach the target before its
    // endPage.
    flushGlyphRun();
    flushPendingRegion(true);
    target->endPage();
}

void DrawingOutputDev::saveState(GfxState* state)
{
    savedLevels.push_back({clips, softMask, rasterOnlyLevel, state->getFillOpacity(), state->getBlendMode()});
}

void DrawingOutputDev::restoreState(GfxState*)
{
    // Waiting glyphs were shown under the clips about to be dropped, so they go out first.
    flushGlyphRun();
    // A restore without a matching save changes nothing, and the current clips stay in force.
    if (savedLevels.empty())
        return;
    // Comparing lengths is therefore enough: with two clips saved and three now, the target may
    // hold one too many and needs the list again. A change not yet sent stays marked.
    SavedLevel& saved = savedLevels.back();
    // Clips are only appended within a save level, so the saved list is a prefix of the current one.
    clipChanged = clipChanged || saved.clips.size() != clips.size();
    // The list is moved out only now, after its length has been compared.
    clips = std::move(saved.clips);
    softMask = saved.softMask;
    rasterOnlyLevel = saved.rasterOnly;
    savedLevels.pop_back();
}

Matrix DrawingOutputDev::userToSheet(const GfxState& state) const
{
    // A point passes through the CTM into page space first and then through pageToSheet; the order
    // matters because the two matrices do not commute in general.
    return compose(convertMatrix(state.getCTM()), pageToSheet);
}

void DrawingOutputDev::stroke(GfxState* state)
{
    paintPath(state, PathPaint::Stroke);
}

void DrawingOutputDev::fill(GfxState* state)
{
    paintPath(state, PathPaint::Fill);
}

void DrawingOutputDev::eoFill(GfxState* state)
{
    paintPath(state, PathPaint::EvenOddFill);
}

SmartPtr<Brush> DrawingOutputDev::solidBrush(GfxColorSpace* space, const GfxColor& color, double opacity)
{
    // A set uncolouredPaint replaces the state's colour altogether. Without it a colour that
    // cannot be converted gives null, and the callers then draw nothing.
    const SmartPtr<Color> converted = uncolouredPaint ? uncolouredPaint : GfxColorConverter::convert(space, color);
    if (!converted)
        return nullptr;
    // The library paints opaque or not at all: a translucent colour reaches here only where it
    // lies on blank paper (or in a pattern cell), and is flattened over white.
    if (opacity > 0 && opacity < 1) {
        // Each channel is mixed with white: level 0 at opacity 0.25 becomes 191, level 100 at 0.5
        // becomes 178. The result is RGB whatever the original colour space was.
        const SmartPtr<RGBColor> rgb = converted->toRGB();
        const auto overWhite = [&](uint8_t level) {
            return static_cast<uint8_t>(std::lround(level * opacity + 255 * (1 - opacity)));
        };
        return Core::make<SolidColorBrush>(
            Core::make<RGBColor>(overWhite(rgb->getR()), overWhite(rgb->getG()), overWhite(rgb->getB())));
    }
    auto brush = Core::make<SolidColorBrush>(converted);
    brush->setOpacity(opacity <= 0 ? 0.0f : 1.0f);
    return brush;
}

SmartPtr<Brush> DrawingOutputDev::fillBrush(GfxState* state)
{
    return solidBrush(state->getFillColorSpace(), *state->getFillColor(), state->getFillOpacity());
}

SmartPtr<Stroke> DrawingOutputDev::strokeFor(GfxState* state, double lineWidth)
{
    // Inside a shape glyph a stroke takes the fill colour but keeps the stroke opacity. paintPath
    // picks the colour for its white test by the same rule, so the two have to change together.
    const SmartPtr<Brush> brush =
        inShapeGlyph ? solidBrush(state->getFillColorSpace(), *state->getFillColor(), state->getStrokeOpacity())
                     : solidBrush(state->getStrokeColorSpace(), *state->getStrokeColor(), state->getStrokeOpacity());
    if (!brush)
        return nullptr;
    auto stroke = Core::make<Stroke>();
    stroke->setBrush(brush);
    stroke->setThickness(static_cast<float>(std::max(0.0, lineWidth)));
    double dashStart = 0;
    const std::vector<double>& dashes = state->getLineDash(&dashStart);
    // A pattern of zero length, or with a negative entry, draws solid.
    const bool usableDashes = !dashes.empty()
                              && std::all_of(dashes.begin(), dashes.end(), [](double d) { return d >= 0; })
                              && std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; });
    if (usableDashes) {
        Core::Vector<float> lengths;
        for (const double length : dashes)
            lengths.push_back(static_cast<float>(length));
        stroke->setDashArray(std::move(lengths));
        stroke->setDashOffset(static_cast<float>(dashStart));
    }
    // PDF numbers the caps 0 butt, 1 round and 2 square, which is the order of the array; the
    // clamp keeps an odd value from indexing outside it.
    static constexpr int capOf[] = {LineCapFlat, LineCapRound, LineCapSquare};
    stroke->setDashCap(capOf[std::clamp(state->getLineCap(), 0, 2)]);
    // Passed on now; the library draws it once it writes line joins.
    static constexpr int joinOf[] = {LineJoinMiter, LineJoinRound, LineJoinBevel};
    stroke->setLineJoin(joinOf[std::clamp(state->getLineJoin(), 0, 2)]);
    // PostScript's setmiterlimit refuses values below 1.
    stroke->setMiterLimit(static_cast<float>(std::max(1.0, state->getMiterLimit())));
    return stroke;
}

void DrawingOutputDev::paintPath(GfxState* state, PathPaint paint)
{
    const bool stroked = paint == PathPaint::Stroke;
    // True when the fill colour is the one that paints, which includes strokes inside a shape
    // glyph.
    const bool shape = inShapeGlyph || !stroked;
    Coverage coverage;
    coverage.box = pathBounds(*state, *state->getPath(), stroked);
    coverage.opacity = stroked ? state->getStrokeOpacity() : state->getFillOpacity();
    coverage.opaqueWhite = GfxColorConverter::isWhite(shape ? state->getFillColorSpace() : state->getStrokeColorSpace(),
                                                      shape ? *state->getFillColor() : *state->getStrokeColor());
    if (!drawsNow(state, coverage))
        return;
    drawObject([&] {
        const SmartPtr<Path> path = convertPath(*state->getPath());
        if (!path)
            return;
        SmartPtr<Brush> brush;
        SmartPtr<Stroke> stroke;
        if (paint == PathPaint::Stroke) {
            stroke = strokeFor(state, state->getLineWidth());
            if (!stroke)
                return;
        } else {
            brush = fillBrush(state);
            if (!brush)
                return;
            brush->setFillMode(paint == PathPaint::EvenOddFill ? FillModeEvenOdd : FillModeNonZero);
        }
        // Everything that can come out empty has been dealt with by now, so a path that is not
        // drawn leaves the target untouched. Both fill and stroke are set each time, one of them
        // null, so that nothing remains from the object before.
        applyClip();
        target->setTransform(userToSheet(*state));
        target->setFill(brush);
        target->setStroke(stroke);
        target->drawPath(path);
    });
}

void DrawingOutputDev::addClip(GfxState* state, ClipRule rule)
{
    // Glyphs shown before this clip must not be cut by it.
    flushGlyphRun();
    SmartPtr<Path> path = convertPath(*state->getPath());
    // Nothing (or nothing finite) to clip to: what follows is clipped away entirely.
    if (!path)
        path = pathEnclosingNothing();
    // The path is fixed in sheet coordinates with the CTM of this moment, because the CTM may have
    // changed by the time applyClip sends it.
    path->transform(userToSheet(*state));
    clips.push_back({path, rule});
    clipChanged = true;
}

void DrawingOutputDev::clip(GfxState* state)
{
    addClip(state, ClipRule::NonZero);
}

void DrawingOutputDev::eoClip(GfxState* state)
{
    addClip(state, ClipRule::EvenOdd);
}

Core::Vector<SmartPtr<Path>> DrawingOutputDev::clipPathsForTarget()
{
    Core::Vector<SmartPtr<Path>> paths;
    for (const ClipEntry& entry : clips) {
        // The library's clip takes each path's own fill rule.
        entry.pagePath->setFillMode(entry.rule == ClipRule::EvenOdd ? FillModeEvenOdd : FillModeNonZero);
        paths.push_back(entry.pagePath);
    }
    return paths;
}

void DrawingOutputDev::applyClip()
{
    if (!clipChanged)
        return;
    // The whole list is sent rather than the newest entry, since a restore can also shorten it.
    // The flag is cleared afterwards, so if setClip throws, the next object sends the clip again.
    target->setClip(clipPathsForTarget());
    clipChanged = false;
}

} // namespace Pdf2Ps
