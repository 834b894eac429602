#include "core/Exception.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/SolidColorBrush.h"
#include "paint/PSColorWriter.h"
#include "syntax/PSLine.h"

namespace Drawing::PS {

namespace {

bool isSolid(const Brush& brush)
{
    return brush.getBrushType() == BrushTypeSolid;
}

// The operator that fills with `mode`, "" for a mode that fills nothing; with `keepsPath`, the
// compact prolog's procedure that fills and keeps the path.
std::string_view fillOperator(int mode, bool keepsPath)
{
    switch (mode) {
    case FillModeNonZero:
        return keepsPath ? "fk" : "f";
    case FillModeEvenOdd:
        return keepsPath ? "fk*" : "f*";
    default:
        return {};
    }
}

} // namespace

void PSDocument::requireWritablePaint(const SmartPtr<Brush>& brush)
{
    PSDrawingCheck::requireWritablePaint(brush.get());
    if (brush && brush->getBrushType() == BrushTypePattern) {
        const auto& pattern = static_cast<const PatternBrush&>(*brush);
        patternCellOf(pattern);
        patternMatrixOf(pattern);
    }
}

void PSDocument::requireNotOwnPattern(const Brush* brush) const
{
    if (!brush || brush->getBrushType() != BrushTypePattern)
        return;
    const auto* pattern = dynamic_cast<const PatternBrush*>(brush);
    if (pattern && pattern->getPatternRenderContext() == this)
        Core::raise(Core::InvalidArgumentException("a pattern cell painted with its own pattern"), __FILE__, __LINE__);
}

bool PSDocument::paintNeedsAnInverse() const
{
    const PSGraphicsState& state = *graphicsState;
    if (state.getTransform().isInvertible())
        return false;
    const auto madeUnderTheTransform = [](const Brush* brush) {
        if (!brush)
            return false;
        const int kind = brush->getBrushType();
        return kind == BrushTypePattern || kind == BrushTypeLinearGradient || kind == BrushTypeRadialGradient;
    };
    return (state.hasFill() && madeUnderTheTransform(state.getFill().get()))
           || (state.hasStroke() && madeUnderTheTransform(state.getStroke()->getBrush().get()));
}

void PSDocument::writeBrush(SmartPtr<Brush> brush)
{
    switch (brush->getBrushType()) {
    case BrushTypeSolid: {
        const SmartPtr<Color>& color = static_cast<const SolidColorBrush&>(*brush).getColor();
        if (!color)
            return;
        PSLine line;
        PSColorWriter::appendColor(line, *color);
        line.writeTo(*scriptStream);
        return;
    }
    case BrushTypeOther:
        return;
    case BrushTypePattern:
        writePatternSelection(static_cast<const PatternBrush&>(*brush));
        return;
    case BrushTypeLinearGradient:
    case BrushTypeRadialGradient:
        writeGradientBrush(brush);
        return;
    default:
        Core::raise(Core::UnreacheableCodeException("a brush of an unknown kind"), __FILE__, __LINE__);
    }
}

void PSDocument::writeFill()
{
    const SmartPtr<Brush>& fill = graphicsState->getFill();
    // Opacity is not expressed otherwise: a fully transparent fill paints nothing.
    if (!fill || fill->getOpacity() == 0)
        return;
    // A solid colour is already in force at page level (handleRepeatableParams).
    if (!isSolid(*fill))
        writeBrush(fill);
    const std::string_view fillLine = fillOperator(fill->getFillMode(), false);
    if (!fillLine.empty())
        writeLn(scriptStream, fillLine);
}

bool PSDocument::fillIsPlainSolid() const
{
    const SmartPtr<Brush>& fill = graphicsState->getFill();
    return fill && isSolid(*fill) && fill->getOpacity() != 0 && !fillOperator(fill->getFillMode(), false).empty();
}

std::string_view PSDocument::plainFillLine() const
{
    if (!fillIsPlainSolid())
        return {};
    return graphicsState->getFill()->getFillMode() == FillModeEvenOdd ? "f*\r\n" : "f\r\n";
}

void PSDocument::writeFillKeepingPath()
{
    if (settings.compact && fillIsPlainSolid()) {
        writeLn(scriptStream, fillOperator(graphicsState->getFill()->getFillMode(), true));
        return;
    }
    // A plain solid fill goes out in one write with the level's "q".
    if (const std::string_view fill = plainFillLine(); !fill.empty()) {
        const PSSaveLevel level(content, fill);
        return;
    }
    const PSSaveLevel level(content);
    writeFill();
}

void PSDocument::writeStroke()
{
    PSLine nothing;
    writeStroke(nothing);
}

void PSDocument::writeStroke(PSLine& line)
{
    const SmartPtr<Stroke>& stroke = graphicsState->getStroke();
    if (!stroke) {
        line.writeTo(*scriptStream);
        return;
    }
    line.text(content.strokeParametersFor(*stroke));

    // The stroke colour is compared with the colour the page really holds, not with the last
    // fill asked for: a fill set and then removed before any primitive was never written.
    // A gradient or pattern is always written: it is never the page's colour.
    const SmartPtr<Brush>& brush = stroke->getBrush();
    if (brush && !isSolid(*brush)) {
        line.writeTo(*scriptStream);
        writeBrush(brush);
        writeLn(scriptStream, std::string_view("s"));
        return;
    }
    if (brush && !Brush::compare(content.getWrittenFill(), brush)) {
        const SmartPtr<Color>& color = static_cast<const SolidColorBrush&>(*brush).getColor();
        if (color)
            PSColorWriter::appendColor(line, *color);
    }
    line.text("s\r\n");
    line.writeTo(*scriptStream);
}

} // namespace Drawing::PS
