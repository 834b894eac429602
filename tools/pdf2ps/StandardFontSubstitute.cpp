/*
 * Chooses a standard font for a PDF font from its name and flags. The name is first stripped of
 * its subset tag; a name that is itself standard is used as it is, and any other is reduced to one
 * of three families plus bold and italic.
 */
#include "StandardFontSubstitute.h"

#include "drawing/Font.h"
#include "fonts/StandardFontNames.h"

namespace Pdf2Ps {

namespace {

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

std::string StandardFontSubstitute::baseName(const GfxFont& font)
{
    const std::optional<std::string>& name = font.getName();
    if (!name || name->empty())
        return "unnamed";
    const size_t plus = name->find('+');
    // Only a plus sign after exactly six characters marks a tag: ABCDEF+Arial becomes Arial, while
    // a plus elsewhere stays part of the name.
    return plus == 6 ? name->substr(7) : *name;
}

bool StandardFontSubstitute::isStandardFont(const GfxFont& font)
{
    return Drawing::Fonts::StandardFontNames::named(Core::String(baseName(font))) != nullptr;
}

SmartPtr<Drawing::Font> StandardFontSubstitute::forFont(const GfxFont& font, float size)
{
    const std::string name = baseName(font);
    // The name carries the style.
    if (isStandardFont(font))
        return Core::make<Drawing::Font>(Core::String(name), false, false, size);
    // The name decides where it tells; the flags only for names it does not know (some
    // writers mark every font serif).
    const char* family = "Helvetica";
    // The order matters where a name matches twice: DejaVuSansMono is Courier because Mono is
    // tested before Sans, and MS Sans Serif is Helvetica because Sans is tested before Serif.
    if (contains(name, "Courier") || contains(name, "Mono"))
        family = "Courier";
    else if (contains(name, "Helvetica") || contains(name, "Arial") || contains(name, "Sans"))
        family = "Helvetica";
    else if (contains(name, "Times") || contains(name, "Serif") || contains(name, "Roman"))
        family = "Times";
    else if (font.isFixedWidth())
        family = "Courier";
    else if (font.isSerif())
        family = "Times";
    // Flag or name is enough, so Arial-BoldItalicMT is bold and italic even with no flags set.
    const bool bold = font.isBold() || contains(name, "Bold") || contains(name, "Black") || contains(name, "Heavy");
    const bool italic = font.isItalic() || contains(name, "Italic") || contains(name, "Oblique");
    return Core::make<Drawing::Font>(Core::String(family), bold, italic, size);
}

} // namespace Pdf2Ps
