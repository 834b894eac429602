#include "core/Exception.h"
#include "core/MemoryStream.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "document/PSDocumentFragment.h"
#include "document/PSDrawingCheck.h"
#include "document/PSPatternBrush.h"
#include "drawing/PatternBrush.h"
#include "paint/PSGradient.h"
#include "paint/PSGradientBands.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

#include <cmath>
#include <string_view>

// The resources a page calls as named procedures: fragments placed, gradient and pattern paint
// selected, and their procedures written in the resource section.
namespace Drawing::PS {

namespace {

// Paint that paints nothing, for a gradient without stops and a cell without area: a coloured
// pattern whose cell is empty. Nothing is registered for it. The cell is made in the default
// space: under a tiny user scale a one-unit cell would be too small for makepattern (rangecheck).
constexpr std::string_view emptyPattern =
    "gsave initmatrix\n"
    "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /PaintProc {pop} >>"
    " matrix makepattern\ngrestore";

void writeEmptyPaint(Core::IO::Stream& stream)
{
    PSLine line;
    line.text(emptyPattern).text(" setpattern\n");
    line.writeTo(stream);
}

// A cell whose steps come out shorter than this in the default space (points) is too small for
// makepattern (rangecheck) and far too small to show: it paints nothing.
constexpr double smallestCellStep = 1e-4;

// The cell's steps under the pattern's matrix and the transform in force when it is made.
bool cellTooSmallToShow(const PSPatternBrush& cell, const Matrix& patternMatrix, const Matrix& transform)
{
    Matrix m(patternMatrix);
    m.multiply(transform, MatrixOrderAppend);
    const double width = cell.getWidth();
    const double height = cell.getHeight();
    return std::hypot(width * m.getScaleX(), width * m.getShearY()) < smallestCellStep
           || std::hypot(height * m.getShearX(), height * m.getScaleY()) < smallestCellStep;
}

PSDocumentFragment& fragmentOf(const SmartPtr<IOutputContext>& context)
{
    auto* fragment = dynamic_cast<PSDocumentFragment*>(context.get());
    if (!fragment)
        Core::throwNullPointer("a context that is not a document fragment");
    return *fragment;
}

} // namespace

SmartPtr<IOutputContext> PSDocument::createDocumentFragment(float width, float height)
{
    PSDrawingCheck::requireFinite({width, height}, "a fragment's size");
    return Core::make<PSDocumentFragment>(new Core::IO::MemoryStream, width, height, settings, registry.get(),
                                          resourceManager);
}

SmartPtr<IOutputContext> PSDocument::createPatternOutputContext(float width, float height)
{
    PSDrawingCheck::requirePaintRange({width, height}, "a pattern cell's size");
    return Core::make<PSPatternBrush>(new Core::IO::MemoryStream, width, height, settings, registry.get(),
                                      resourceManager);
}

bool PSDocument::hasDocumentFragment(const Core::String& key) const
{
    return registry.writes() && registry->hasFragment(key);
}

Core::String PSDocument::addDF(SmartPtr<IOutputContext> fragment)
{
    PSDocumentFragment& registered = fragmentOf(fragment);
    if (!sharesResourcesWith(registered))
        Core::raise(Core::InvalidArgumentException("a fragment is drawn only where the document that created it is"),
                    __FILE__, __LINE__);
    const Core::String key = registered.getHashKey();
    registry->addFragment(key, registered);
    return PSSyntax::escapeName(key);
}

// Placing a fragment, in a document or in another fragment: the procedure call under the
// current transform. Pending state is written first, so a fragment placed in a clipped fragment
// is clipped too.
void PSDocument::drawDocumentFragment(SmartPtr<IOutputContext> fragment)
{
    if (fragment.get() == this)
        Core::raise(Core::InvalidArgumentException("a fragment cannot be drawn into itself"), __FILE__, __LINE__);
    checkPrimitive(PrimitivePlacement);
    const Core::String name = addDF(fragment);
    // A transform without inverse flattens the content to nothing, and text in it would fail in
    // the interpreter (undefinedresult).
    if (!graphicsState->getTransform().isInvertible())
        return;
    handleRepeatableParams(PrimitivePlacement);
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitivePlacement);
    writeLn(scriptStream, name);
}

// % pattern matrix makepattern -> pattern; the name's procedure gives the shading (level 3) or
// banded (level 2) pattern dictionary.
void PSDocument::writeGradientBrush(SmartPtr<Brush> brush)
{
    const SmartPtr<PSGradient> made = PSGradient::fromBrush(*brush);
    if (!made) {
        writeEmptyPaint(*scriptStream);
        return;
    }
    const SmartPtr<PSGradient> gradient = registry->addGradient(made);
    PSLine line;
    line.text(gradient->getName().toUTF8()).character(' ');
    PSSyntax::appendMatrix(line, gradient->getMatrix());
    line.text(" \t\nmakepattern /shader exch def\nshader setpattern\n");
    line.writeTo(*scriptStream);
}

PSPatternBrush& PSDocument::patternCellOf(const PatternBrush& pattern)
{
    auto* cell = dynamic_cast<PSPatternBrush*>(pattern.getPatternRenderContext());
    if (!cell)
        Core::raise(
            Core::InvalidArgumentException(
                "a pattern brush whose cell was not made by createPatternOutputContext of a PostScript document"),
            __FILE__, __LINE__);
    if (!sharesResourcesWith(*cell))
        Core::raise(Core::InvalidArgumentException("a pattern cell is used only where the document that created it is"),
                    __FILE__, __LINE__);
    return *cell;
}

Matrix PSDocument::patternMatrixOf(const PatternBrush& pattern)
{
    Matrix matrix = pattern.getMatrix();
    PSDrawingCheck::requireFinite({pattern.x, pattern.y}, "a pattern's tile offset");
    matrix.translate(pattern.x, pattern.y);
    PSDrawingCheck::requireFinite(matrix, "a pattern's matrix");
    return matrix;
}

void PSDocument::writePatternSelection(const PatternBrush& pattern)
{
    PSPatternBrush& cell = patternCellOf(pattern);
    const Matrix matrix = patternMatrixOf(pattern);
    if (cell.isEmptyCell() || cellTooSmallToShow(cell, matrix, graphicsState->getTransform())) {
        writeEmptyPaint(*scriptStream);
        return;
    }
    const Core::String key = cell.getHashKey();
    registry->addPattern(key, cell);
    // In a fragment or cell (no page store) the transform of the place it will be drawn at is
    // unknown here: a placement may still shrink the cell below what makepattern takes
    // (rangecheck). There the interpreter decides, and a cell too small to make paints nothing.
    const bool placedLater = !pageStore;
    PSLine line;
    if (placedLater)
        line.text("mark {");
    line.text(PSPatternBrush::patternNameOf(key).toUTF8()).character(' ');
    PSSyntax::appendMatrix(line, matrix);
    line.text(" makepattern");
    if (placedLater)
        line.text("} stopped {cleartomark ").text(emptyPattern).text("} {exch pop} ifelse");
    line.text("\n/pattern exch def\n/Pattern setcolorspace\npattern setpattern\n");
    line.writeTo(*scriptStream);
}

void PSDocument::writeGradientResource(SmartPtr<Core::IO::Stream> stream, SmartPtr<PSGradient> gradient)
{
    if (settings.languageLevel >= 3)
        gradient->writeShading(*stream);
    else
        PSGradientBands::writeGradient(*stream, *gradient);
}

void PSDocument::writePatternBrush(const Core::String& key, const PSRecordedProcedure& cell)
{
    const auto* patternCell = dynamic_cast<const PSPatternBrush*>(cell.context.get());
    if (!patternCell)
        Core::raise(Core::UnreacheableCodeException("a registered pattern cell that is not a pattern cell"), __FILE__,
                    __LINE__);
    patternCell->writePattern(*outputStream, key, cell.body);
}

// Everything here is a definition at top level, made before the first page runs: the
// procedures look each other up by name only when a page calls them. Fragments and pattern
// cells have no resources of their own to write first: what they use (fonts, images,
// gradients, patterns, nested fragments) is registered with this document.
void PSDocument::writeFragmentGradientAndPatternResources()
{
    for (const auto& [key, fragment] : registry->getFragments())
        PSDocumentFragment::writeProcedure(*outputStream, key, fragment.body);
    const std::vector<SmartPtr<PSGradient>>& gradients = registry->getGradients();
    if (!gradients.empty() && settings.languageLevel < 3)
        PSGradientBands::writeProcedures(*outputStream);
    for (const SmartPtr<PSGradient>& gradient : gradients)
        writeGradientResource(outputStream, gradient);
    for (const auto& [key, cell] : registry->getPatterns())
        writePatternBrush(key, cell);
}

} // namespace Drawing::PS
