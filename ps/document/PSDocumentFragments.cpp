/*
 * Holds the PSDocument members for fragments, tiling patterns and gradients, which raise
 * NotImplementedException. Creating, drawing or selecting one raises whatever the arguments; the
 * final resource step raises only if something was collected.
 */
#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

SmartPtr<IOutputContext> PSDocument::createDocumentFragment(float, float)
{
    Core::raise(Core::NotImplementedException("document fragments are not written yet"), __FILE__, __LINE__);
}

void PSDocument::drawDocumentFragment(SmartPtr<IOutputContext>)
{
    Core::raise(Core::NotImplementedException("document fragments are not written yet"), __FILE__, __LINE__);
}

SmartPtr<IOutputContext> PSDocument::createPatternOutputContext(float, float)
{
    Core::raise(Core::NotImplementedException("tiling patterns are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeGradientBrush(SmartPtr<Brush>)
{
    // Reached from writeBrush for linear and radial gradients; solid brushes are written there and
    // never come here.
    Core::raise(Core::NotImplementedException("gradients are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writePatternSelection(SmartPtr<Brush>)
{
    Core::raise(Core::NotImplementedException("tiling patterns are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeFragmentGradientAndPatternResources()
{
    // With all three collections empty this returns quietly, so a document that uses none of them
    // passes; a single entry in one is enough to raise.
    if (!fragments.empty() || !gradients.empty() || !patterns.empty())
        Core::raise(Core::NotImplementedException("fragments, gradients and patterns are not written yet"), __FILE__,
                    __LINE__);
}

} // namespace Drawing::PS
