#include "fonts/StandardFontNames.h"

#include "fonts/FontProgram.h"

#include <array>
#include <string_view>

namespace Drawing::Fonts {

namespace {

// Per family: regular, bold, italic, bold italic.
constexpr int Serif = FontFlagSerif;
constexpr int Bold = FontFlagForceBold;
constexpr int Italic = FontFlagItalic;
constexpr int Fixed = FontFlagFixedPitch;

constexpr std::array<StandardFontName, 14> Fonts = {{
    {"Helvetica", "NimbusSans-Regular", 0},
    {"Helvetica-Bold", "NimbusSans-Bold", Bold},
    {"Helvetica-Oblique", "NimbusSans-Italic", Italic},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", Bold | Italic},
    {"Times-Roman", "NimbusRoman-Regular", Serif},
    {"Times-Bold", "NimbusRoman-Bold", Serif | Bold},
    {"Times-Italic", "NimbusRoman-Italic", Serif | Italic},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", Serif | Bold | Italic},
    {"Courier", "NimbusMonoPS-Regular", Fixed | Serif},
    {"Courier-Bold", "NimbusMonoPS-Bold", Fixed | Serif | Bold},
    {"Courier-Oblique", "NimbusMonoPS-Italic", Fixed | Serif | Italic},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", Fixed | Serif | Bold | Italic},
    {"Symbol", "StandardSymbolsPS", 0},
    {"ZapfDingbats", "D050000L", 0},
}};

struct FamilyName {
    std::string_view name;
    // Index of the family's regular font in Fonts; -1 for a family of one font.
    int styled;
    int single;
    bool bold;
    bool italic;
};

// Every spelling that names a standard font, in lower case, with the style it carries.
constexpr std::array<FamilyName, 15> Names = {{
    {"helvetica", 0, -1, false, false},
    {"helvetica-bold", 0, -1, true, false},
    {"helvetica-oblique", 0, -1, false, true},
    {"helvetica-boldoblique", 0, -1, true, true},
    {"times", 4, -1, false, false},
    {"times-roman", 4, -1, false, false},
    {"times-bold", 4, -1, true, false},
    {"times-italic", 4, -1, false, true},
    {"times-bolditalic", 4, -1, true, true},
    {"courier", 8, -1, false, false},
    {"courier-bold", 8, -1, true, false},
    {"courier-oblique", 8, -1, false, true},
    {"courier-boldoblique", 8, -1, true, true},
    {"symbol", -1, 12, false, false},
    {"zapfdingbats", -1, 13, false, false},
}};

} // namespace

const StandardFontName* StandardFontNames::find(const Core::String& family, bool bold, bool italic)
{
    const std::string lower = family.toLower().toUTF8();
    for (const FamilyName& entry : Names) {
        if (entry.name != lower)
            continue;
        if (entry.single >= 0)
            return &Fonts[static_cast<size_t>(entry.single)];
        const int style = ((bold || entry.bold) ? 1 : 0) + ((italic || entry.italic) ? 2 : 0);
        return &Fonts[static_cast<size_t>(entry.styled + style)];
    }
    return nullptr;
}

} // namespace Drawing::Fonts
