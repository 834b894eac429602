#include "core/Exception.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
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

void PSDocument::writeTransform()
{
    write(scriptStream, content.transformLine(graphicsState->getTransform()));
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
void PSDocument::handleRepeatableParams(PSPrimitiveType)
{
    const PSGraphicsState& state = *graphicsState;
    if (const SmartPtr<Brush> fill = content.takePendingFill(state.getFill()))
        writeBrush(fill);
    if (content.takePendingClip())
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
