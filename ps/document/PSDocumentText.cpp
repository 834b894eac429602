#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

void PSDocument::setFont(SmartPtr<Font>)
{
    Core::raise(Core::NotImplementedException("text are not written yet"), __FILE__, __LINE__);
}

void PSDocument::drawText(const Core::String&, int, float, float, float, bool)
{
    Core::raise(Core::NotImplementedException("text are not written yet"), __FILE__, __LINE__);
}

void PSDocument::selectFontResource(const Core::String&)
{
    Core::raise(Core::NotImplementedException("text are not written yet"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
