/*
 * Gives one font's glyphs their character codes and writes runs of text as PostScript code
 * strings. Adding text collects the glyphs without a code and codes them all or not at all, while
 * writing codes a glyph when it first meets it and raises once a one-byte font has none left. The
 * code map, the flags by glyph id and the table by code describe the same assignments, so they
 * change together in one place. Glyph ids of the last run, kerning pairs and finished code texts
 * are kept between calls, which relies on a code staying as first given.
 */
#include "fonts/PSFontResource.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/NumberFormat.h"
#include "core/StringFormatStream.h"
#include "core/Utilities.h"
#include "fonts/FontScriptIterator.h"
#include "fonts/UnicodeRanges.h"
#include "syntax/PSSyntax.h"

#include <algorithm>
#include <set>

namespace Drawing::PS {

namespace {

// Ids are unique in the whole process, so font keys never clash when documents are made on
// several threads.
struct FontResourceIds;

// The second unit of a surrogate pair carries no glyph of its own: it is not a missing one.
bool isTrailingSurrogate(const Core::String& text, int index)
{
    return index > 0 && index < text.length() && Fonts::UnicodeRanges::unitsAt(text, index - 1) == 2;
}

bool isMarkAt(const Core::String& text, int index)
{
    // A run's glyph list may be longer than its text, so the index is checked before a code point
    // is read there.
    return index < text.length() && Fonts::UnicodeRanges::isMark(Fonts::UnicodeRanges::codePointAt(text, index));
}

} // namespace

PSFontResource::PSFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                               bool kerning)
    : fontProgram(std::move(program)), id(0), familyName(std::move(familyName)), kerning(kerning)
{
    // Read before the counter moves, so a null font raises without using up an id.
    const Core::String hashKey = font->getHashKey();
    id = Core::Threading::processCounter<FontResourceIds>().increment();
    uniqueName = hashKey + Core::String("+" + std::to_string(id));
}

Core::String PSFontResource::getFontKey() const
{
    return Core::String("F" + std::to_string(id));
}

Core::String PSFontResource::getFontName() const
{
    return Core::String(fontProgram->getMetrics().postScriptName);
}

// Splits the text into script runs and gathers the uncoded glyphs of all of them before any code
// is given, so a Full answer leaves the resource as it was. Each glyph is paired with the UTF-16
// unit at its index, or with 0 past the end of the run's text.
PSFontResource::AddTextResult PSFontResource::addText(const Core::String& text)
{
    std::vector<NewGlyph> newGlyphs;
    for (Fonts::FontScriptIterator runs(text, false); runs.hasMore();) {
        const Fonts::FontScript run = runs.next();
        const Core::String& characters = run.getText();
        const SmartPtr<Core::RefVector<int>> glyphIds = glyphIdsOf(characters);
        const Core::RefVector<int>& glyphs = *glyphIds;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int glyph = glyphs[i];
            // Every occurrence counts, as the limit is checked before the glyphs are coded.
            if (glyph == Fonts::NoGlyph)
                reportMissingGlyph(characters, static_cast<int>(i));
            else if (!hasCode(glyph))
                newGlyphs.push_back(
                    {glyph, static_cast<int>(i) < characters.length() ? characters[static_cast<int>(i)] : u'\0'});
        }
    }
    return giveCodes(newGlyphs);
}

PSFontResource::AddTextResult PSFontResource::addGlyphs(const std::vector<int>& glyphs)
{
    std::vector<NewGlyph> newGlyphs;
    for (const int glyph : glyphs) {
        // No character is known here, so printable-first coding falls to the first free printable
        // code. Missing glyphs are passed over without a trace message.
        if (glyph != Fonts::NoGlyph && !hasCode(glyph))
            newGlyphs.push_back({glyph, 0});
    }
    return giveCodes(newGlyphs);
}

PSFontResource::AddTextResult PSFontResource::giveCodes(const std::vector<NewGlyph>& newGlyphs)
{
    if (newGlyphs.empty())
        return AddTextResult::NothingNew;
    // Repeats make this stricter than the codes really needed: with 255 codes given, a text that
    // shows one new glyph twice counts 255 + 2 = 257 and is Full, though a single code would do.
    if (!is16Bit() && codes.size() + newGlyphs.size() > static_cast<size_t>(maxCodes))
        return AddTextResult::Full;
    for (const NewGlyph& glyph : newGlyphs)
        giveCode(glyph.glyph, glyph.character);
    return AddTextResult::CodesGiven;
}

void PSFontResource::addGlyph(int glyph)
{
    giveCode(glyph, 0);
}

// The single place where an assignment is recorded. Calling it again for a coded glyph changes
// nothing, which is what lets giveCodes pass repeats and appendGlyphCode call addGlyph on every
// write.
void PSFontResource::giveCode(int glyph, char16_t character)
{
    if (hasCode(glyph))
        return;
    const int code = nextCode(character);
    codes.emplace(glyph, code);
    const auto index = static_cast<size_t>(glyph);
    // Ids from the limit up get no flag, which keeps a huge id from growing the vector; hasCode
    // looks those up in the map.
    if (index < CodeText::glyphLimit) {
        if (index >= codedGlyphs.size())
            codedGlyphs.resize(index + 1, 0);
        codedGlyphs[index] = 1;
    }
    // Codes may arrive out of order with printableFirst: if the first is 'A' (65), the table grows
    // to 66 entries, and 0 to 64 hold NoGlyph, which isFree reads as free.
    if (static_cast<size_t>(code) >= glyphsByCode.size())
        glyphsByCode.resize(static_cast<size_t>(code) + 1, Fonts::NoGlyph);
    glyphsByCode[static_cast<size_t>(code)] = glyph;
}

bool PSFontResource::isFree(int code) const
{
    // Codes past the end of the table have not been reached yet, so they count as free.
    return static_cast<size_t>(code) >= glyphsByCode.size()
           || glyphsByCode[static_cast<size_t>(code)] == Fonts::NoGlyph;
}

int PSFontResource::nextCode(char16_t character) const
{
    const int pastLast = static_cast<int>(glyphsByCode.size());
    // Without printableFirst the codes have no gaps, so the table's size is the next code: after
    // 0, 1 and 2 comes 3.
    if (!printableFirst)
        return pastLast;
    constexpr int firstPrintable = 0x20;
    constexpr int lastPrintable = 0x7E;
    // The first glyph drawn for 'A' gets 65. A second glyph for 'A' finds that taken and goes on
    // to the search below, which starts at the space, 0x20.
    if (character >= firstPrintable && character <= lastPrintable && isFree(character))
        return character;
    // A literal string escapes these: they go last, to the glyphs of their own characters first.
    const auto escaped = [](int code) { return code == '(' || code == ')' || code == '\\'; };
    for (int code = firstPrintable; code <= lastPrintable; ++code) {
        if (!escaped(code) && isFree(code))
            return code;
    }
    for (const int code : {'(', ')', '\\'}) {
        if (isFree(code))
            return code;
    }
    for (int code = 0; code < maxCodes; ++code) {
        if (isFree(code))
            return code;
    }
    // All of 0 to 255 are taken by now, so the result is 256 or more, which appendGlyphCode
    // refuses for a one-byte font.
    return std::max(pastLast, maxCodes);
}

int PSFontResource::getCodedLength(const Fonts::FontScript& run) const
{
    const Core::String& characters = run.getText();
    if (is16Bit())
        return characters.length();
    const SmartPtr<Core::RefVector<int>> glyphIds = glyphIdsOf(characters);
    // One glyph id per UTF-16 unit: the count of glyphs is the count of characters.
    return static_cast<int>(getCodedGlyphCount(*glyphIds));
}

size_t PSFontResource::getCodedGlyphCount(const std::vector<int>& glyphs) const
{
    if (is16Bit())
        return glyphs.size();
    const size_t room = static_cast<size_t>(maxCodes) - codes.size();
    // Counted with repeats, the glyphs without a code nearly always fit (a text shorter than the
    // room left always does): only a resource close to full needs them told apart.
    if (glyphs.size() <= room)
        return glyphs.size();
    // Still counted with repeats, but without the glyphs that need no new code; this settles long
    // texts made mostly of coded glyphs without building the set.
    const auto uncoded = std::count_if(glyphs.begin(), glyphs.end(),
                                       [this](int glyph) { return glyph != Fonts::NoGlyph && !hasCode(glyph); });
    if (static_cast<size_t>(uncoded) <= room)
        return glyphs.size();
    // Exact count of the distinct new glyphs. With room for 2 and the uncoded glyphs 10, 11, 10,
    // 12, the repeat of 10 costs nothing and 12 is the first that does not fit, so the result is
    // 3.
    std::set<int> coming;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int glyph = glyphs[i];
        if (glyph == Fonts::NoGlyph || hasCode(glyph) || coming.contains(glyph))
            continue;
        if (coming.size() == room)
            return i;
        coming.insert(glyph);
    }
    return glyphs.size();
}

std::vector<std::string> PSFontResource::getGlyphCodes(const std::vector<int>& glyphs)
{
    std::vector<std::string> result(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // The text is copied at once, because the next codeOf may move the kept texts or overwrite
        // the uncached one.
        if (const CodeText* code = codeOf(glyphs[i]))
            result[i].assign(code->characters.data(), code->length);
    }
    return result;
}

SmartPtr<PSTextContent> PSFontResource::getTextContent(const Fonts::FontScript& run, float size, float spacing)
{
    SmartPtr<PSTextContent> content(new PSTextContent);
    const Fonts::FontProgram& program = *fontProgram;
    const Core::String& characters = run.getText();
    const SmartPtr<Core::RefVector<int>> glyphIds = glyphIdsOf(characters);
    const Core::RefVector<int>& glyphs = *glyphIds;
    const bool twoByte = is16Bit();
    // Guards the divisions below against a font that reports zero or negative units.
    const int unitsPerEm = program.getMetrics().unitsPerEm > 0 ? program.getMetrics().unitsPerEm : 1000;
    // A division by units of a power of two (TrueType's 1024 or 2048) is exactly a
    // multiplication, which takes a fraction of a division's time on every glyph.
    const bool unitsArePowerOfTwo = (unitsPerEm & (unitsPerEm - 1)) == 0;
    const double perUnit = 1.0 / unitsPerEm;
    const auto inTextSpace = [&](double fontUnits) {
        return unitsArePowerOfTwo ? fontUnits * perUnit : fontUnits / unitsPerEm;
    };
    const bool rightToLeft = run.isRTL();
    double advance = 0;
    content->reservePieces(glyphs.size(), glyphs.size() * (kerning ? 8 : 4));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int glyph = glyphs[i];
        const int at = static_cast<int>(i);
        // A glyph coded here for the first time gets its character's code where it can.
        if (printableFirst && glyph != Fonts::NoGlyph && at < characters.length() && !hasCode(glyph))
            giveCode(glyph, characters[at]);

        char number[Core::NumberFormat::maxChars];
        size_t numberLength = 0;
        double adjustment = 0;
        // The first glyph has no gap before it. After a missing glyph no pair is looked up, so
        // only the plain spacing applies.
        if (kerning && i > 0 && glyph != Fonts::NoGlyph) {
            const int previous = glyphs[i - 1];
            const Fonts::KerningValue pair = previous == Fonts::NoGlyph
                                                 ? Fonts::KerningValue()
                                                 : kerningOf(previous, glyph, isMarkAt(characters, at));
            // The value is the amount to tighten the pair by, so it narrows the gap.
            if (pair.found && twoByte) {
                // The two branches round at different points: this one keeps the product as a
                // float and divides in double, the other ends in a float. Merging them could
                // change the digits written. With 50 units at size 12, 1000 units per em and no
                // spacing, both give about -0.6.
                const float scaled = pair.value * size;
                adjustment = static_cast<double>(spacing) - static_cast<double>(scaled) / unitsPerEm;
                numberLength = Core::NumberFormat::shortest(number, adjustment) - number;
            } else if (pair.found) {
                const float narrowed = spacing - pair.value * size / static_cast<float>(unitsPerEm);
                adjustment = narrowed;
                numberLength = Core::NumberFormat::shortest(number, narrowed) - number;
            } else if (spacing != 0) {
                adjustment = spacing;
                numberLength = Core::NumberFormat::shortest(number, spacing) - number;
            }
        }

        const CodeText* code = codeOf(glyph);
        // A glyph that cannot be shown drops out entirely: its piece, its adjustment and its
        // advance.
        if (!code) {
            reportMissingGlyph(characters, at);
            continue;
        }
        // The number belongs to the gap before the glyph in logical order. A right-to-left run is
        // drawn from its last glyph, so that gap lies after the glyph's code string.
        char* out = content->pieceRoom(numberLength + 2 + CodeText::capacity);
        if (!rightToLeft)
            out = std::copy_n(number, numberLength, out);
        if (kerning)
            *out++ = '(';
        // The whole array: a copy of fixed size costs less than one of the code's own length.
        std::copy_n(code->characters.data(), CodeText::capacity, out);
        // Moves on by the code's real length only, so the surplus characters of the fixed copy are
        // overwritten or left outside the piece. The room asked for above includes the whole array
        // for this reason.
        out += code->length;
        if (kerning)
            *out++ = ')';
        if (rightToLeft)
            out = std::copy_n(number, numberLength, out);
        content->endPiece(out);
        // The adjustment counts the same in either direction. Two glyphs of 500 units at size 12
        // and 1000 units per em, tightened by 50 units, add up to 6 - 0.6 + 6 = 11.4.
        advance += adjustment;
        advance += inTextSpace(static_cast<double>(program.getGlyphAdvance(glyph)) * size);
    }
    // Whole pieces change places, not their characters: (a), (b)n1, (c)n2 become (c)n2 (b)n1 (a),
    // so n1 still stands between a and b.
    if (rightToLeft)
        content->reversePieces();
    content->advance = static_cast<float>(advance);
    return content;
}

SmartPtr<Core::RefVector<int>> PSFontResource::glyphIdsOf(const Core::String& run) const
{
    // The null check covers the first call, when lastRun is just a default string that a run might
    // equal.
    if (!lastRunGlyphIds || lastRun != run) {
        // Replaced before lastRun, so if the look-up raises, the old run and its ids still match.
        // Callers hold their own pointer to the vector and must not change it, as later calls for
        // the same run return it again.
        lastRunGlyphIds = fontProgram->getGlyphIds(run, false);
        lastRun = run;
    }
    return lastRunGlyphIds;
}

Fonts::KerningValue PSFontResource::askKerning(int first, int second, bool secondIsMark)
{
    // Pairs without kerning are stored too, so they are not asked for again. A mark's answer stays
    // out because the cache is keyed by the two ids alone and would return it for a non-mark as
    // well.
    const Fonts::KerningValue value = fontProgram->getKerning(first, second, secondIsMark);
    if (!secondIsMark)
        kerningPairs.insert(first, second, value);
    return value;
}

const PSFontResource::CodeText* PSFontResource::writeCodeOf(int glyph)
{
    const auto index = static_cast<size_t>(glyph);
    const bool kept = glyph >= 0 && index < CodeText::glyphLimit;
    std::string text;
    // Nothing is kept for a glyph that cannot be shown, so each occurrence asks again.
    if (!appendGlyphCode(text, glyph))
        return nullptr;
    // appendGlyphCode can be overridden, so the length is checked before the copy into the fixed
    // array.
    if (text.size() > CodeText::capacity)
        Core::raise(Core::UnreacheableCodeException("a glyph code longer than a code text holds"), __FILE__, __LINE__);
    // Growing the vector can move the texts, so a pointer from codeOf holds only until the next
    // call.
    if (kept && index >= codeTexts.size())
        codeTexts.resize(index + 1);
    CodeText& code = kept ? codeTexts[index] : uncachedCode;
    std::copy(text.begin(), text.end(), code.characters.begin());
    code.length = static_cast<uint8_t>(text.size());
    return &code;
}

bool PSFontResource::appendGlyphCode(std::string& code, int glyph)
{
    if (glyph == Fonts::NoGlyph)
        return false;
    if (is16Bit()) {
        twoByteGlyphs.insert(glyph);
        // Must come before getTwoByteCode, which looks the glyph up in the map and throws if it
        // has no entry.
        if (denseTwoByte)
            addGlyph(glyph);
        const int given = getTwoByteCode(glyph);
        // High byte first: code 300 is 1 * 256 + 44 and is written as "\001\054".
        PSSyntax::appendOctalEscape(code, static_cast<uint8_t>(given >> 8));
        PSSyntax::appendOctalEscape(code, static_cast<uint8_t>(given));
        return true;
    }
    addGlyph(glyph);
    const int given = codes.at(glyph);
    // Reached when a run was not split first: the 257th glyph is given code 256, which does not
    // fit in one byte.
    if (given >= maxCodes)
        Core::raise(Core::UnreacheableCodeException("a one-byte font resource ran out of codes"), __FILE__, __LINE__);
    // Printable codes stand as themselves, so that any other is written in full.
    if (printableFirst) {
        PSSyntax::appendStringByte(code, static_cast<uint8_t>(given));
        return true;
    }
    // Each code is followed by another code or the end of the string: "\00", "\10", "\101".
    PSSyntax::appendOctalEscape(code, static_cast<uint8_t>(given), PSSyntax::OctalDigits::dropLeadingZero);
    return true;
}

void PSFontResource::reportMissingGlyph(const Core::String& run, int index) const
{
    // The log level is tested first, so that ordinary runs pay nothing for missing glyphs.
    // Skipping the trailing unit gives one message per surrogate pair.
    if (!Core::Log::isLoggingEnabled(Core::LogTrace) || index >= run.length() || isTrailingSurrogate(run, index))
        return;
    Core::StringFormatStream message("Could not find character code for {0} in font {1}");
    message << static_cast<int>(Fonts::UnicodeRanges::codePointAt(run, index)) << getFontName();
    Core::Log::trace(message.getString());
}

std::string PSFontResource::resourceComment(std::string_view name)
{
    std::string line = "%%BeginResource: font ";
    PSSyntax::appendCommentText(line, name);
    line += '\n';
    return line;
}

Core::String PSFontResource::escapeFontName(const Core::String& name)
{
    const int marker = name.find(Core::String("####"));
    // "Arial####x" is cut to "Arial", but a marker with fewer than two characters before it does
    // not cut, so "A####" stays whole.
    const int end = marker >= 2 ? marker : name.length();
    std::u16string escaped;
    escaped.reserve(static_cast<size_t>(end));
    for (int i = 0; i < end; ++i) {
        const char16_t c = name[i];
        if (c <= u' ' || c == 0x7F) {
            // A line end would close the comment the name stands on.
            escaped += u'#';
            // Always two digits: a space becomes "#20", a line feed "#0a".
            escaped += static_cast<char16_t>(PSSyntax::hexDigit(c >> 4u, PSSyntax::HexCase::lower));
            escaped += static_cast<char16_t>(PSSyntax::hexDigit(c, PSSyntax::HexCase::lower));
        } else if (c <= 127) {
            escaped += c;
        } else {
            // Without leading zeros, one UTF-16 unit at a time: 0xE9 becomes "#0xe9" and 0x4E2D
            // "#0x4e2d". The loop yields the lowest digit first, hence the reversed copy, and four
            // digits are enough for any unit.
            escaped += u"#0x";
            char digits[4];
            int count = 0;
            for (unsigned value = c; value != 0; value >>= 4)
                digits[count++] = PSSyntax::hexDigit(value, PSSyntax::HexCase::lower);
            while (count > 0)
                escaped += static_cast<char16_t>(digits[--count]);
        }
    }
    return Core::String(std::move(escaped));
}

} // namespace Drawing::PS
