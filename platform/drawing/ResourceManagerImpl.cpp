/*
 * Finds font programs, looking first among those registered here and then in the shared font
 * library. Registration and lookup both use the lower-case family with a bold and an italic flag
 * as the key, and both hold the mutex while they touch the map.
 */
#include "drawing/ResourceManagerImpl.h"

#include "core/Exception.h"
#include "drawing/Font.h"
#include "fonts/FontLibrary.h"
#include "fonts/FreeTypeFontProgram.h"

namespace Drawing {

ResourceManagerImpl::StyleKey ResourceManagerImpl::styleKeyOf(const Font& font)
{
    // Only FontWeightBold counts as bold and only FontStyleItalic as italic; any other weight or
    // style shares the key of the plain one.
    return {font.getFontFamily().toLower(), font.getFontWeight() == FontWeightBold,
            font.getFontStyle() == FontStyleItalic};
}

SmartPtr<Fonts::FontProgram> ResourceManagerImpl::findEmbedded(const Font& font)
{
    const std::lock_guard lock(embeddedMutex);
    // Without any, the key (a lower-case copy of the family) is not worth making.
    if (embeddedPrograms.empty())
        return nullptr;
    const auto found = embeddedPrograms.find(styleKeyOf(font));
    // The pointer is copied under the lock, so the caller's program stays alive even if a later
    // registration replaces the entry.
    return found == embeddedPrograms.end() ? nullptr : found->second;
}

SmartPtr<Fonts::FontProgram> ResourceManagerImpl::getFont(SmartPtr<Font> font)
{
    if (SmartPtr<Fonts::FontProgram> embedded = findEmbedded(*font))
        return embedded;
    return Fonts::FontLibrary::instance().getFont(*font);
}

bool ResourceManagerImpl::hasEmbeddedFontResource(SmartPtr<Font> font)
{
    return !findEmbedded(*font).isNull();
}

SmartPtr<Fonts::FontProgram> ResourceManagerImpl::addEmbeddedFont(const Core::ByteArray& bytes,
                                                                  const Core::String& family, bool bold, bool italic,
                                                                  bool twoByteGlyphCodes)
{
    Fonts::FreeTypeFontProgram::Origin origin;
    origin.embedded = true;
    origin.twoByteGlyphCodes = twoByteGlyphCodes;
    // Loading comes before the lock, so lookups need not wait for it and a load that raises leaves
    // the map unchanged.
    SmartPtr<Fonts::FontProgram> program = Fonts::FreeTypeFontProgram::load(bytes, origin);
    const std::lock_guard lock(embeddedMutex);
    embeddedPrograms.insert_or_assign(StyleKey{family.toLower(), bold, italic}, program);
    return program;
}

} // namespace Drawing
