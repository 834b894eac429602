#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/SolidColorBrush.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

void PSDocument::setStroke(SmartPtr<Stroke> stroke)
{
    graphicsState->setStroke(std::move(stroke));
}

void PSDocument::setFill(SmartPtr<Brush> brush)
{
    graphicsState->setFill(std::move(brush));
}

void PSDocument::setTransform(const Matrix& matrix)
{
    PSGraphicsState& state = *graphicsState;
    PSDrawingCheck::requireFinite(matrix, "a transform");
    // Page space has its origin top left with y growing downwards; PostScript's is bottom left.
    const Matrix flip(1, 0, 0, -1, 0, state.getPageSize().height);
    Matrix combined(matrix);
    combined.multiply(flip, MatrixOrderAppend);
    state.setTransform(combined);
}

void PSDocument::beginState()
{
    writeLn(scriptStream, std::string_view("q"));
}

void PSDocument::endState()
{
    writeLn(scriptStream, std::string_view("Q"));
}

// Written as the shortest decimal of each float: three decimals would turn small scales (units
// of 0.01 mm, EMUs) into wrong or zero matrices.
void PSDocument::writeTransform()
{
    const Matrix& m = graphicsState->getTransform();
    if (transformLine.empty() || !(m == transformLineMatrix)) {
        PSLine line;
        PSSyntax::appendMatrix(line, m);
        line.text(" cm\r\n");
        transformLine.assign(line.view());
        transformLineMatrix = m;
    }
    write(scriptStream, std::string_view(transformLine));
}

void PSDocument::handleRepeatableParams(PSPrimitiveType type, const Core::String& text)
{
    PSGraphicsState& state = *graphicsState;
    // Each primitive comes here before it writes anything: a paint that cannot be written is
    // refused while the page script is still whole.
    if (state.hasFill())
        PSDrawingCheck::requireWritablePaint(state.getFill().get());
    if (state.hasStroke())
        PSDrawingCheck::requireWritablePaint(state.getStroke()->getBrush().get());
    if (state.hasFill() && state.isFillChanged()) {
        if (dynamic_cast<const SolidColorBrush*>(state.getFill().get())) {
            writeBrush(state.getLastFill());
            state.setWrittenFill(state.getLastFill());
        }
        state.clearChanges(FillChanged);
    }
    if (state.isClipChanged()) {
        writeClip();
        state.clearChanges(ClipChanged);
    }
    if (type == PrimitiveText && state.getFont() && state.isFontChanged()) {
        selectFontResource(text);
        state.clearChanges(FontChanged);
    }
}

} // namespace Drawing::PS
