#include "document/PSResourceRegistry.h"

#include "fonts/PSFontResource.h"
#include "paint/PSGradient.h"

namespace Drawing::PS {

PSFontResources* PSResourceRegistry::findFontResources(const Core::String& fontKey)
{
    const auto found = fontResources.find(fontKey);
    return found == fontResources.end() ? nullptr : &found->second;
}

void PSResourceRegistry::addFontResource(const Core::String& fontKey, SmartPtr<PSFontResource> resource)
{
    fontResources[fontKey].push_back(std::move(resource));
}

void PSResourceRegistry::addImage(const Core::String& key, SmartPtr<Image> image)
{
    images.emplace(key, std::move(image));
}

bool PSResourceRegistry::hasFragment(const Core::String& key) const
{
    return fragments.find(key) != fragments.end();
}

void PSResourceRegistry::addFragment(const Core::String& key, SmartPtr<IOutputContext> fragment)
{
    fragments.emplace(key, std::move(fragment));
}

SmartPtr<PSGradient> PSResourceRegistry::addGradient(SmartPtr<PSGradient> gradient)
{
    const auto [entry, added] = gradientsByContent.emplace(gradient->getContentKey(), gradient);
    if (!added)
        return entry->second;
    gradient->assignName();
    gradients.push_back(gradient);
    return gradient;
}

void PSResourceRegistry::addPattern(const Core::String& key, SmartPtr<IOutputContext> cell)
{
    patterns.emplace(key, std::move(cell));
}

} // namespace Drawing::PS
