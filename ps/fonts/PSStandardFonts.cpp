#include "fonts/PSStandardFonts.h"

namespace Drawing::PS {

namespace {

struct ResidentFont {
    const char* name;
    // "Times" alone is no font an interpreter finds.
    const char* spelling;
};

constexpr ResidentFont residentFonts[] = {
    {"Courier", "Courier"},
    {"Courier-Bold", "Courier-Bold"},
    {"Courier-Oblique", "Courier-Oblique"},
    {"Courier-BoldOblique", "Courier-BoldOblique"},
    {"Helvetica", "Helvetica"},
    {"Helvetica-Bold", "Helvetica-Bold"},
    {"Helvetica-Oblique", "Helvetica-Oblique"},
    {"Helvetica-BoldOblique", "Helvetica-BoldOblique"},
    {"Times-Roman", "Times-Roman"},
    {"Times", "Times-Roman"},
    {"Times-Bold", "Times-Bold"},
    {"Times-Italic", "Times-Italic"},
    {"Times-BoldItalic", "Times-BoldItalic"},
    {"Symbol", "Symbol"},
    {"ZapfDingbats", "ZapfDingbats"},
};

const ResidentFont* findResident(const Core::String& name)
{
    for (const ResidentFont& font : residentFonts) {
        if (name.compareNoCase(Core::String(font.name)) == 0)
            return &font;
    }
    return nullptr;
}

} // namespace

bool PSStandardFonts::isStandard(const Core::String& name)
{
    return findResident(name) != nullptr;
}

Core::String PSStandardFonts::residentName(const Core::String& name)
{
    const ResidentFont* font = findResident(name);
    return font ? Core::String(font->spelling) : name;
}

} // namespace Drawing::PS
