#include "drawing/ResourceManagerImpl.h"

#include "core/Exception.h"
#include "drawing/Font.h"

namespace Drawing {

SmartPtr<Fonts::FontProgram> ResourceManagerImpl::getFont(SmartPtr<Font>)
{
    Core::raise(Core::NotImplementedException("font look-up is not available yet"), __FILE__, __LINE__);
}

bool ResourceManagerImpl::hasEmbeddedFontResource(SmartPtr<Font>)
{
    return false;
}

} // namespace Drawing
