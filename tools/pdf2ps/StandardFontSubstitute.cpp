#include "StandardFontSubstitute.h"

#include "drawing/Font.h"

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
    return plus == 6 ? name->substr(7) : *name;
}

SmartPtr<Drawing::Font> StandardFontSubstitute::forFont(const GfxFont& font, float size)
{
    const std::string name = baseName(font);
    const char* family = "Helvetica";
    if (font.isFixedWidth() || contains(name, "Courier") || contains(name, "Mono"))
        family = "Courier";
    else if (!contains(name, "Sans")
             && (font.isSerif() || contains(name, "Times") || contains(name, "Serif") || contains(name, "Roman")))
        family = "Times";
    const bool bold = font.isBold() || contains(name, "Bold") || contains(name, "Black") || contains(name, "Heavy");
    const bool italic = font.isItalic() || contains(name, "Italic") || contains(name, "Oblique");
    return Core::make<Drawing::Font>(Core::String(family), bold, italic, size);
}

} // namespace Pdf2Ps
