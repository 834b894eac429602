#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

void PSDocument::writeFill()
{
    Core::raise(Core::NotImplementedException("fills are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeStroke()
{
    Core::raise(Core::NotImplementedException("strokes are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeStrokeAndFill()
{
    Core::raise(Core::NotImplementedException("strokes are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeBrush(SmartPtr<Brush>)
{
    Core::raise(Core::NotImplementedException("brushes are not written yet"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
