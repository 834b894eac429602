#include "core/Exception.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/PSFontResource.h"

namespace Drawing::PS {

void PSDocument::setStroke(SmartPtr<Stroke> stroke)
{
    if (stroke)
        requireNotOwnPattern(stroke->getBrush().get());
    graphicsState->setStroke(std::move(stroke));
}

void PSDocument::setFill(SmartPtr<Brush> brush)
{
    requireNotOwnPattern(brush.get());
    PSGraphicsState& state = *graphicsState;
    content.fillSet(brush);
    state.setFill(std::move(brush));
}

void PSDocument::setTransform(const Matrix& matrix)
{
    PSGraphicsState& state = *graphicsState;
    PSDrawingCheck::requireFinite(matrix, "a transform");
    Matrix combined(matrix);
    combined.multiply(state.pageFlip(), MatrixOrderAppend);
    state.setTransform(combined);
}

namespace {

bool isSolid(const SmartPtr<Brush>& brush)
{
    return brush && brush->getBrushType() == BrushTypeSolid;
}

// A gradient or pattern fill or stroke: its paint is made in the script where it is used.
bool hasOtherPaint(const PSGraphicsState& state)
{
    const SmartPtr<Stroke>& stroke = state.getStroke();
    return (state.hasFill() && !isSolid(state.getFill()))
           || (stroke && stroke->getBrush() && !isSolid(stroke->getBrush()));
}

bool isShape(PSPrimitiveType type)
{
    return type == PrimitiveLine || type == PrimitiveShape;
}

} // namespace

bool PSDocument::leavesFlipLevel(PSPrimitiveType type) const
{
    if (!content.isFlipLevelOpen())
        return false;
    const PSGraphicsState& state = *graphicsState;
    if (!(state.getTransform() == state.pageFlip()))
        return true;
    if ((!isShape(type) || hasOtherPaint(state)) && content.holdsStrokeParameters())
        return true;
    const SmartPtr<Stroke>& stroke = state.getStroke();
    return stroke && stroke->getDashCap() == LineCapTriangle && content.holdsLineCap();
}

void PSDocument::openFrame(std::optional<PSSaveLevel>& level, PSPrimitiveType type)
{
    const PSGraphicsState& state = *graphicsState;
    // Sub-documents draw in the space of the place they are drawn at, which has no flip of theirs.
    const bool underFlip = settings.compact && pageStore && state.getTransform() == state.pageFlip();
    if (!underFlip) {
        level.emplace(content, content.transformLine(state.getTransform()));
        return;
    }
    if (!content.isFlipLevelOpen())
        content.openFlipLevel(state.pageFlip());
    const SmartPtr<Stroke>& stroke = state.getStroke();
    const SmartPtr<Brush> strokePaint = stroke ? stroke->getBrush() : nullptr;
    // writeStroke gives a stroke colour of its own unless the page's colour is the same.
    const bool strokeColour = isSolid(strokePaint) && static_cast<const SolidColorBrush&>(*strokePaint).getColor()
                              && !Brush::compare(content.getWrittenFill(), strokePaint);
    if (!isShape(type) || hasOtherPaint(state) || strokeColour)
        level.emplace(content);
}

void PSDocument::closeFlipLevel()
{
    if (const SmartPtr<Brush> fill = content.closeFlipLevel())
        writeBrush(fill);
}

void PSDocument::checkPrimitive(PSPrimitiveType type)
{
    requireDrawablePage();
    const PSGraphicsState& state = *graphicsState;
    if (state.hasFill())
        requireWritablePaint(state.getFill());
    if (state.hasStroke()) {
        const Stroke& stroke = *state.getStroke();
        if (type != PrimitivePlacement)
            PSDrawingCheck::requireWritableStroke(stroke);
        requireWritablePaint(stroke.getBrush());
    }
}

// Every primitive writes the same page-level state; only text selects a font after it.
void PSDocument::handleRepeatableParams(PSPrimitiveType type)
{
    const PSGraphicsState& state = *graphicsState;
    // Clip paths are written at page level, outside the flip level.
    const bool clip = content.takePendingClip();
    if (clip || leavesFlipLevel(type))
        closeFlipLevel();
    if (const SmartPtr<Brush> fill = content.takePendingFill(state.getFill()))
        writeBrush(fill);
    if (clip)
        writeClip();
}

void PSDocument::selectTextFont(const SmartPtr<PSFontResource>& resource)
{
    if (!content.isFontPending())
        return;
    content.setSelectedFont(resource);
    writeCrtFontResource();
    content.fontWritten();
}

} // namespace Drawing::PS
