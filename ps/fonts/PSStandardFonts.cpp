/*
 * Tests and respells font names through one look-up, StandardFontNames::named, whose null means
 * not resident, so both functions agree on a name.
 */
#include "fonts/PSStandardFonts.h"

#include "fonts/StandardFontNames.h"

namespace Drawing::PS {

bool PSStandardFonts::isStandard(const Core::String& name)
{
    return Fonts::StandardFontNames::named(name) != nullptr;
}

Core::String PSStandardFonts::residentName(const Core::String& name)
{
    const Fonts::StandardFontName* font = Fonts::StandardFontNames::named(name);
    return font ? Core::String(font->name) : name;
}

} // namespace Drawing::PS
