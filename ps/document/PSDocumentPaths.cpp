#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

void PSDocument::drawLine(float, float, float, float)
{
    Core::raise(Core::NotImplementedException("lines are not written yet"), __FILE__, __LINE__);
}

void PSDocument::drawRectangle(float, float, float, float, float, float)
{
    Core::raise(Core::NotImplementedException("rectangles are not written yet"), __FILE__, __LINE__);
}

void PSDocument::drawEllipse(float, float, float, float)
{
    Core::raise(Core::NotImplementedException("ellipses are not written yet"), __FILE__, __LINE__);
}

void PSDocument::drawPath(SmartPtr<Path>)
{
    Core::raise(Core::NotImplementedException("paths are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writePath(SmartPtr<Path>)
{
    Core::raise(Core::NotImplementedException("paths are not written yet"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
