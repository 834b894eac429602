#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "drawing/Font.h"
#include "fonts/FontProgram.h"
#include "fonts/FontScript.h"
#include "fonts/KerningPairCache.h"
#include "fonts/PSTextContent.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// One PostScript font of a document, defined under its font key "F<id>", and the character codes
// that its text uses. A one-byte resource hands out codes 0 to 255 in the order the glyphs are
// first used; a two-byte resource addresses glyphs by their ids.
class PSFontResource : public Core::Object {
public:
    // The most codes a one-byte resource can give.
    static constexpr int maxCodes = 256;

    // Takes the next id of the process-wide counter. A null font raises NullPointerException.
    PSFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName, bool kerning);

    int getId() const noexcept { return id; }
    const SmartPtr<Fonts::FontProgram>& getFontProgram() const noexcept { return fontProgram; }
    Core::String getFontKey() const;
    const Core::String& getFamilyName() const noexcept { return familyName; }
    // The font's hash key, "+" and the id.
    const Core::String& getUniqueName() const noexcept { return uniqueName; }
    // Glyph id to code, and the glyph ids in code order: by code, up to the highest given, with
    // Fonts::NoGlyph for a code below it that no glyph has (only with givePrintableCodesFirst).
    const std::map<int, int>& getCodes() const noexcept { return codes; }
    const std::vector<int>& getGlyphsByCode() const noexcept { return glyphsByCode; }
    // The glyphs a two-byte resource wrote codes for (their codes are their ids), for the subset.
    const std::set<int>& getTwoByteGlyphs() const noexcept { return twoByteGlyphs; }
    // Compact output, for a one-byte resource whose writer takes unused codes: a glyph drawn for a
    // printable ASCII character gets that character as its code where it is free, any other one
    // the next free printable code first (parentheses and backslash last, as they are escaped), so
    // that ASCII text reads as itself in the file. Called
    // before any code is given.
    void givePrintableCodesFirst() noexcept { printableFirst = true; }
    // Compact output, for a two-byte resource whose writer maps codes to glyphs: codes are given
    // in order of first use from 1 (0 stays .notdef) instead of being the glyph ids, so that the
    // map spans the glyphs shown and not every id up to the largest. Called before any code is
    // given.
    void giveDenseTwoByteCodes() noexcept { denseTwoByte = true; }
    bool hasDenseTwoByteCodes() const noexcept { return denseTwoByte; }
    // The two-byte code of a glyph that getGlyphCodes or getTextContent coded: its id, or its
    // dense code.
    int getTwoByteCode(int glyph) const { return denseTwoByte ? codes.at(glyph) + 1 : glyph; }

    // What addText did. A two-byte resource is never full.
    enum class AddTextResult {
        // The text needs no new code.
        NothingNew,
        CodesGiven,
        // The text's new glyphs do not fit; nothing is given.
        Full,
    };
    virtual AddTextResult addText(const Core::String& text);
    // addText for glyphs given by id (NoGlyph entries are skipped).
    virtual AddTextResult addGlyphs(const std::vector<int>& glyphs);
    // Writes the font and its definition under the font key into the resource section.
    virtual void writeResource(SmartPtr<Core::IO::Stream> stream) = 0;
    // The run's code strings at `size`, with `spacing` user units between glyphs where the
    // resource writes adjustment numbers. Glyphs without a code get one, without limit: split
    // the run with getCodedLength first.
    virtual SmartPtr<PSTextContent> getTextContent(const Fonts::FontScript& run, float size, float spacing);
    virtual void addGlyph(int glyph);
    virtual bool is16Bit() const = 0;
    // Whether the font's definition composes the one-byte CMap (PSConvertedFont::oneByteCMap),
    // which the prolog then defines.
    virtual bool usesOneByteCMap() const { return false; }
    virtual Core::String getFontName() const;
    // How many leading characters of the run this resource can code: all of them, or for a
    // one-byte resource those before the first glyph that would need a code past 255.
    virtual int getCodedLength(const Fonts::FontScript& run) const;
    // getCodedLength for glyphs given by id: how many leading ones this resource can code.
    virtual size_t getCodedGlyphCount(const std::vector<int>& glyphs) const;
    // The code string body of each glyph (no parentheses, no adjustment numbers), an empty one
    // for a glyph the font cannot show. Glyphs without a code get one, without limit: split the
    // glyphs with getCodedGlyphCount first.
    std::vector<std::string> getGlyphCodes(const std::vector<int>& glyphs);

    // A font name as the resources write it: cut at "####" (a subset tag's marker) and with
    // spaces, controls, DEL and non-ASCII characters escaped, so that no name ends the DSC
    // comment line it stands on.
    static Core::String escapeFontName(const Core::String& name);
    // "%%BeginResource: font <name>" and LF, the name comment-safe and short enough for the line
    // limit of document-structure readers (a program's name comes from outside).
    static std::string resourceComment(std::string_view name);

protected:
    // Appends the code string body of the glyph (without the parentheses that kerning adds) and
    // returns true, or returns false for a glyph the font cannot show. The base gives one-byte
    // codes in order of first use, or writes the two bytes of the glyph id.
    virtual bool appendGlyphCode(std::string& code, int glyph);
    // The trace message for the character at `index` of the run, which the font cannot show.
    void reportMissingGlyph(const Core::String& run, int index) const;

private:
    // The code text of one glyph: what appendGlyphCode writes for it.
    struct CodeText {
        // The longest code any resource writes is eight characters (two bytes in octal).
        static constexpr size_t capacity = 16;
        // Two-byte codes reach every glyph id below this.
        static constexpr size_t glyphLimit = 65536;
        std::array<char, capacity> characters{};
        uint8_t length = 0;
    };
    // The glyph's code text, or null for a glyph the font cannot show. appendGlyphCode writes it
    // the first time; after that it is kept, since a glyph's code never changes once given and
    // text asks for it at every occurrence.
    const CodeText* codeOf(int glyph)
    {
        const auto index = static_cast<size_t>(glyph);
        if (glyph >= 0 && index < codeTexts.size() && codeTexts[index].length != 0)
            return &codeTexts[index];
        return writeCodeOf(glyph);
    }
    // codeOf for a glyph whose code text is not kept yet.
    const CodeText* writeCodeOf(int glyph);
    // The program's kerning of the pair, kept for the pairs this resource's text used: the
    // program's own cache is shared by every thread and locks for each look-up.
    Fonts::KerningValue kerningOf(int first, int second, bool secondIsMark)
    {
        // The cache does not tell marks apart; the program never kerns one.
        if (!secondIsMark) {
            if (const Fonts::KerningValue* known = kerningPairs.find(first, second))
                return *known;
        }
        return askKerning(first, second, secondIsMark);
    }
    // kerningOf from the program, kept unless the second glyph is a mark.
    Fonts::KerningValue askKerning(int first, int second, bool secondIsMark);

    // The program's glyph ids of the run, one per UTF-16 unit. Those of the run last asked are
    // kept: drawing a text asks for the same run's to give its codes, to count them and to write them.
    SmartPtr<Core::RefVector<int>> glyphIdsOf(const Core::String& run) const;

    // A glyph not coded yet and the character it was drawn for (0: none known).
    struct NewGlyph {
        int glyph;
        char16_t character;
    };
    // Whether the glyph has a code. Text asks for every character, so a glyph id below
    // CodeText::glyphLimit is answered from a flag by id; only another id asks the map.
    bool hasCode(int glyph) const noexcept
    {
        const auto index = static_cast<size_t>(glyph);
        if (index < codedGlyphs.size())
            return codedGlyphs[index] != 0;
        return index >= CodeText::glyphLimit && codes.contains(glyph);
    }
    // Gives every glyph of `newGlyphs` (none coded yet; repeats count) a code, if all fit.
    AddTextResult giveCodes(const std::vector<NewGlyph>& newGlyphs);
    void giveCode(int glyph, char16_t character);
    // The code the next glyph gets: the next in order of first use, or with printableFirst the
    // character's own where it is printable and free, else the first free printable one (those a
    // literal string escapes last), else the first free one; past the last code when none is free.
    int nextCode(char16_t character) const;
    bool isFree(int code) const;

    std::map<int, int> codes;
    // By glyph id below CodeText::glyphLimit, up to the highest coded: 1 where `codes` has the glyph.
    std::vector<uint8_t> codedGlyphs;
    std::vector<int> glyphsByCode;
    std::set<int> twoByteGlyphs;
    // By glyph id, up to the highest written (length 0: not written yet).
    std::vector<CodeText> codeTexts;
    // The code text of a glyph id past glyphLimit, written anew every time.
    CodeText uncachedCode;
    Fonts::KerningPairCache kerningPairs;
    // What glyphIdsOf keeps: a resource serves one document, on one thread.
    mutable Core::String lastRun;
    mutable SmartPtr<Core::RefVector<int>> lastRunGlyphIds;
    bool printableFirst = false;
    bool denseTwoByte = false;
    SmartPtr<Fonts::FontProgram> fontProgram;
    int id;
    Core::String familyName;
    Core::String uniqueName;
    bool kerning;
};

} // namespace Drawing::PS
