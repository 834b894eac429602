/*
 * Reads the text of an AFM font metrics file into header values, glyphs and kerning pairs. parse()
 * walks the lines, keeps track of whether it is inside the character metrics, and hands each line
 * on by its key; the helpers above it cut text into views and turn words into numbers. The views
 * point into the caller's text, so whatever is kept is copied into strings.
 */
#include "fonts/AfmFile.h"

#include "core/Exception.h"
#include <charconv>
#include <cmath>

namespace Drawing::Fonts {

namespace {

std::string_view trim(std::string_view text)
{
    // Carriage return counts as a blank, so files with CR LF line ends read the same.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits at blanks; AFM values never contain quoted blanks in the keys read here.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        size_t end = text.find_first_of(" \t\r", start);
        if (end == std::string_view::npos)
            end = text.size();
        result.push_back(text.substr(start, end - start));
        at = end;
    }
    return result;
}

float number(std::string_view text)
{
    // from_chars reads '.' whatever the locale, as the file format wants.
    float value = 0;
    const char* first = text.data();
    // from_chars does not accept a leading plus sign, so it is skipped.
    if (!text.empty() && text.front() == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // The whole word must be used up, so "12x" is refused, and so is an empty one. The last test
    // is needed because from_chars also reads "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Core::raise(Core::InvalidArgumentException(Core::String("bad number in font metrics: ") + Core::String(text)),
                    __FILE__, __LINE__);
    return value;
}

RectF boxOf(const std::vector<std::string_view>& values, size_t first)
{
    // Too few values give an empty box, not an error.
    if (values.size() < first + 4)
        return {};
    const float left = number(values[first]);
    const float bottom = number(values[first + 1]);
    // The file gives two corners, while RectF takes an origin and a size: 17 0 653 729 becomes
    // left 17, bottom 0, width 636, height 729.
    return RectF(left, bottom, number(values[first + 2]) - left, number(values[first + 3]) - bottom);
}

} // namespace

AfmFile AfmFile::parse(std::string_view text)
{
    AfmFile file;
    bool inCharMetrics = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(at, end - at));
        // After a last line without a newline this lies one past the size, which ends the loop.
        at = end + 1;
        const size_t blank = line.find_first_of(" \t");
        // When the line has no blank, the position is npos and the key is the whole line.
        const std::string_view key = line.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? std::string_view() : trim(line.substr(blank));
        if (key == "StartCharMetrics") {
            inCharMetrics = true;
        } else if (key == "EndCharMetrics") {
            inCharMetrics = false;
        } else if (inCharMetrics && key == "C") {
            // Passes the whole line, not just the value, because the code after "C" is itself one
            // of the fields.
            file.parseCharMetrics(line);
        } else if (key == "KPX") {
            const auto parts = words(value);
            // A pair with fewer than two names and a number is skipped; further words are ignored.
            if (parts.size() >= 3)
                file.pairs.emplace_back(std::string(parts[0]), std::string(parts[1]), number(parts[2]));
        } else {
            // Keys that parseHeader does not know are ignored there, so comments and unused
            // sections pass through harmlessly.
            file.parseHeader(key, value);
        }
    }
    // A text that is no metrics file at all mostly ends up here, since unknown lines are not
    // errors.
    if (file.glyphs.empty())
        Core::raise(Core::InvalidArgumentException("font metrics without character metrics"), __FILE__, __LINE__);
    return file;
}

void AfmFile::parseHeader(std::string_view key, std::string_view value)
{
    if (key == "FontName")
        fontName = std::string(value);
    else if (key == "Weight")
        weight = std::string(value);
    else if (key == "IsFixedPitch")
        fixedPitch = value == "true";
    else if (key == "ItalicAngle")
        italicAngle = number(value);
    else if (key == "CapHeight")
        capHeight = number(value);
    else if (key == "Ascender")
        ascender = number(value);
    else if (key == "Descender")
        descender = number(value);
    else if (key == "FontBBox")
        fontBox = boxOf(words(value), 0);
}

// "C 65 ; WX 667 ; N A ; B 17 0 653 729 ;": fields separated by semicolons.
void AfmFile::parseCharMetrics(std::string_view line)
{
    Glyph glyph;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(';', at);
        if (end == std::string_view::npos)
            end = line.size();
        const auto field = words(line.substr(at, end - at));
        at = end + 1;
        // Skips the empty piece after the last semicolon, and fields that have a key but no value.
        if (field.size() < 2)
            continue;
        if (field[0] == "C")
            glyph.code = static_cast<int>(number(field[1]));
        else if (field[0] == "WX")
            glyph.width = number(field[1]);
        else if (field[0] == "N")
            glyph.name = std::string(field[1]);
        else if (field[0] == "B")
            glyph.box = boxOf(field, 1);
    }
    // A glyph without a name could not be found by findGlyph, so it is dropped.
    if (glyph.name.empty())
        return;
    // Must come before the push: the size is then the new glyph's index, and its name has not been
    // moved away yet. emplace keeps an existing entry, so with a repeated name the first glyph is
    // the one found, though both stay in the list.
    glyphByName.emplace(glyph.name, glyphs.size());
    glyphs.push_back(std::move(glyph));
}

const AfmFile::Glyph* AfmFile::findGlyph(const std::string& name) const
{
    const auto found = glyphByName.find(name);
    // The result points into this object's own list, so it must not be used after the AfmFile is
    // gone.
    return found == glyphByName.end() ? nullptr : &glyphs[found->second];
}

} // namespace Drawing::Fonts
