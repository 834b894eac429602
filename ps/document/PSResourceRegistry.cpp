/*
 * Collects what one output file defines so that repeats add nothing: fragments, patterns and
 * gradients keep the first entry under a key, while a font key gathers a list. Documents reach the
 * registry through a handle. The handle that created it duplicates it when copied and empties it
 * on destruction; a handle given an existing registry only shares it.
 */
#include "document/PSResourceRegistry.h"

#include "core/Exception.h"
#include "document/PSDocumentFragment.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontResource.h"
#include "paint/PSGradient.h"

#include <string>
#include <utility>

namespace Drawing::PS {

PSResourceRegistry::PSResourceRegistry(PSImageResources images) : images(std::move(images)) {}

Core::String PSResourceRegistry::fontResourceKey(const Font& font)
{
    // Laid out as the hash key without its size, so that fonts keep the order they are written in.
    return font.getFaceKey();
}

Core::String PSResourceRegistry::fontResourceKey(const Font& font, const Fonts::FontProgram& program)
{
    const std::string content = program.getContentKey();
    // After the key without it, so that fonts keep the order their keys alone give them.
    return content.empty() ? fontResourceKey(font) : fontResourceKey(font) + Core::String("|" + content);
}

PSFontResources* PSResourceRegistry::findFontResources(const Core::String& fontKey)
{
    // The pointer stays good while other keys are added, since map nodes do not move; clear() ends
    // it.
    const auto found = fontResources.find(fontKey);
    return found == fontResources.end() ? nullptr : &found->second;
}

void PSResourceRegistry::addFontResource(const Core::String& fontKey, SmartPtr<PSFontResource> resource)
{
    fontResources[fontKey].push_back(std::move(resource));
}

bool PSResourceRegistry::hasFragment(const Core::String& key) const
{
    return fragments.find(key) != fragments.end();
}

namespace {

void addRecording(PSProcedureMap& procedures, const Core::String& key, PSDocumentFragment& fragment)
{
    // The first recording wins. The body is copied into the entry, so drawing added to the
    // fragment later does not reach the procedure under this key.
    if (procedures.find(key) != procedures.end())
        return;
    procedures.emplace(key, PSRecordedProcedure{SmartPtr<IOutputContext>(&fragment), fragment.getBody()});
}

} // namespace

void PSResourceRegistry::addFragment(const Core::String& key, PSDocumentFragment& fragment)
{
    addRecording(fragments, key, fragment);
}

SmartPtr<PSGradient> PSResourceRegistry::addGradient(SmartPtr<PSGradient> gradient)
{
    // One lookup both finds and inserts; the pointer is copied because it is still needed below.
    // For contents A, B, A the list gets two gradients and the third call returns the first, so
    // callers must go on with the returned one.
    const auto [entry, added] = gradientsByContent.emplace(gradient->getContentKey(), gradient);
    if (!added)
        return entry->second;
    gradient->assignName();
    gradients.push_back(gradient);
    return gradient;
}

void PSResourceRegistry::addPattern(const Core::String& key, PSDocumentFragment& cell)
{
    addRecording(patterns, key, cell);
}

void PSResourceRegistry::clear()
{
    // Moved out first: what the entries release may reach this registry while they go.
    PSFontResourceMap oldFonts = std::move(fontResources);
    PSProcedureMap oldFragments = std::move(fragments);
    std::vector<SmartPtr<PSGradient>> oldGradients = std::move(gradients);
    std::map<std::string, SmartPtr<PSGradient>> oldByContent = std::move(gradientsByContent);
    PSProcedureMap oldPatterns = std::move(patterns);
    // A moved-from container need not be empty, so each is cleared explicitly. The old entries die
    // only at the closing brace, when the members are already empty.
    fontResources.clear();
    images.clear();
    fragments.clear();
    gradients.clear();
    gradientsByContent.clear();
    patterns.clear();
}

PSResourceRegistryHandle::PSResourceRegistryHandle(PSImageResources images)
    : registry(new PSResourceRegistry(std::move(images))), writer(true)
{}

PSResourceRegistryHandle::PSResourceRegistryHandle(SmartPtr<PSResourceRegistry> registry)
    : registry(std::move(registry)), writer(false)
{
    // Without this-> the name would mean the parameter, which has just been moved from.
    if (!this->registry)
        Core::throwNullPointer("a sub-document without the registry of the document that created it");
}

PSResourceRegistryHandle::PSResourceRegistryHandle(const PSResourceRegistryHandle& other)
    : registry(other.writer ? SmartPtr<PSResourceRegistry>(new PSResourceRegistry(*other.registry)) : other.registry),
      writer(other.writer)
{}

PSResourceRegistryHandle& PSResourceRegistryHandle::operator=(const PSResourceRegistryHandle& other)
{
    // The swap leaves the previous registry in `copy`, whose destructor empties it if this handle
    // was its writer.
    if (this != &other) {
        PSResourceRegistryHandle copy(other);
        std::swap(registry, copy.registry);
        std::swap(writer, copy.writer);
    }
    return *this;
}

PSResourceRegistryHandle::~PSResourceRegistryHandle()
{
    if (writer && registry)
        registry->clear();
}

} // namespace Drawing::PS
