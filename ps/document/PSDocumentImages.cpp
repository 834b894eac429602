#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

void PSDocument::drawImage(SmartPtr<Image>, float, float, float, float, int)
{
    Core::raise(Core::NotImplementedException("images are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeImageResource(int, SmartPtr<Core::IO::Stream>)
{
    if (!imageResources.empty())
        Core::raise(Core::NotImplementedException("images are not written yet"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
