/*
 * Answers questions about the standard fonts from one constant table: by exact name, by family and
 * style, by name prefix or by descriptor flags. The style lookup starts from the name lookup and
 * then moves within the family by position, so the order of the rows is part of the logic. Results
 * point into the table, which lives as long as the program, so callers never free them.
 */
#include "fonts/StandardFontNames.h"

#include "core/Exception.h"
#include "fonts/FontProgram.h"

#include <array>
#include <string>

namespace Drawing::Fonts {

namespace {

constexpr int Serif = FontFlagSerif;
constexpr int Bold = FontFlagForceBold;
constexpr int Italic = FontFlagItalic;
constexpr int Fixed = FontFlagFixedPitch;

// Each styled family takes four consecutive rows whose flags agree with their position, which find
// relies on. timesRoman is an index into this table too, so a row added before it shifts that
// constant.
constexpr std::array<StandardFontName, 14> Fonts = {{
    {"Helvetica", "NimbusSans-Regular", 0, true},
    {"Helvetica-Bold", "NimbusSans-Bold", Bold, true},
    {"Helvetica-Oblique", "NimbusSans-Italic", Italic, true},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", Bold | Italic, true},
    {"Times-Roman", "NimbusRoman-Regular", Serif, true},
    {"Times-Bold", "NimbusRoman-Bold", Serif | Bold, true},
    {"Times-Italic", "NimbusRoman-Italic", Serif | Italic, true},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", Serif | Bold | Italic, true},
    {"Courier", "NimbusMonoPS-Regular", Fixed | Serif, true},
    {"Courier-Bold", "NimbusMonoPS-Bold", Fixed | Serif | Bold, true},
    {"Courier-Oblique", "NimbusMonoPS-Italic", Fixed | Serif | Italic, true},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", Fixed | Serif | Bold | Italic, true},
    {"Symbol", "StandardSymbolsPS", 0, false},
    {"ZapfDingbats", "D050000L", 0, false},
}};

// "Times" alone is no font an interpreter finds, but it names the family's regular font.
constexpr const char* timesAlias = "Times";
constexpr size_t timesRoman = 4;

// Position within a styled family: +1 bold, +2 italic.
size_t styleIndex(bool bold, bool italic)
{
    return (bold ? 1u : 0u) + (italic ? 2u : 0u);
}

size_t styleIndex(int flags)
{
    return styleIndex((flags & Bold) != 0, (flags & Italic) != 0);
}

bool startsWithNoCase(const std::string& lowerText, const char* name)
{
    const std::string lowerName = Core::String(name).toLower().toUTF8();
    return lowerText.starts_with(lowerName);
}

} // namespace

std::span<const StandardFontName> StandardFontNames::all() noexcept
{
    return Fonts;
}

const StandardFontName* StandardFontNames::named(const Core::String& name)
{
    for (const StandardFontName& font : Fonts) {
        if (name.compareNoCase(Core::String(font.name)) == 0)
            return &font;
    }
    if (name.compareNoCase(Core::String(timesAlias)) == 0)
        return &Fonts[timesRoman];
    return nullptr;
}

const StandardFontName* StandardFontNames::find(const Core::String& family, bool bold, bool italic)
{
    const StandardFontName* font = named(family);
    // A font without styles has no sibling rows to step to, so the requested bold and italic are
    // dropped.
    if (!font || !font->styled)
        return font;
    const size_t index = static_cast<size_t>(font - Fonts.data());
    // Steps back to the family's regular row, then forward to the combined style. "Times-Bold" is
    // row 5 with style 1, so its regular is row 4; asking for italic adds 1 + 2 and gives row 7,
    // Times-BoldItalic.
    const size_t regular = index - styleIndex(font->flags);
    return &Fonts[regular + styleIndex(bold || (font->flags & Bold), italic || (font->flags & Italic))];
}

const char* StandardFontNames::longestNamePrefixOf(const Core::String& family)
{
    const std::string lower = family.toUTF8();
    const char* longest = nullptr;
    size_t longestLength = 0;
    const auto consider = [&](const char* name) {
        const size_t length = std::char_traits<char>::length(name);
        // Only a strictly longer name replaces the last match, so row order does not matter: for
        // "times-bolditalic", Times-Bold gives way to Times-BoldItalic. The alias wins only where
        // no longer name fits, as for "timesnew".
        if (length > longestLength && startsWithNoCase(lower, name)) {
            longest = name;
            longestLength = length;
        }
    };
    for (const StandardFontName& font : Fonts)
        consider(font.name);
    consider(timesAlias);
    return longest;
}

const StandardFontName& StandardFontNames::closestTo(int flags)
{
    // Fixed pitch is tested first and brings Serif along, because the Courier rows carry both
    // flags and the match below is exact. Fixed with Bold alone thus becomes Fixed | Serif | Bold
    // and finds Courier-Bold.
    const int kind = (flags & Fixed) ? Fixed | Serif : (flags & Serif) ? Serif : 0;
    const int wanted = kind | (flags & Bold) | (flags & Italic);
    for (const StandardFontName& font : Fonts) {
        if (font.styled && font.flags == wanted)
            return font;
    }
    // Three kinds times four styles are exactly the twelve styled rows, so the loop returns unless
    // the table is changed.
    Core::raise(Core::UnreacheableCodeException("a style that no standard family has"), __FILE__, __LINE__);
}

} // namespace Drawing::Fonts
