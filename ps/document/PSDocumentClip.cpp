#include "core/Exception.h"
#include "document/PSDocument.h"

// Not built yet: each call says so instead of writing a file that lacks what was drawn.
namespace Drawing::PS {

void PSDocument::setClip(const Core::Vector<SmartPtr<Path>>&)
{
    Core::raise(Core::NotImplementedException("clips are not written yet"), __FILE__, __LINE__);
}

void PSDocument::writeClip()
{
    Core::raise(Core::NotImplementedException("clips are not written yet"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
