#include "fonts/TTFToType42.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/NumberFormat.h"
#include "core/VariantArray.h"
#include "fonts/PSLocaFormat.h"
#include "syntax/PSSyntax.h"

#include <algorithm>
#include <string_view>

namespace Drawing::PS {

namespace {

constexpr uint32_t tagOf(std::string_view tag)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(tag[0])) << 24)
           | (static_cast<uint32_t>(static_cast<uint8_t>(tag[1])) << 16)
           | (static_cast<uint32_t>(static_cast<uint8_t>(tag[2])) << 8) | static_cast<uint8_t>(tag[3]);
}

constexpr uint32_t headTag = tagOf("head");
constexpr uint32_t locaTag = tagOf("loca");
constexpr uint32_t glyfTag = tagOf("glyf");
constexpr uint32_t maxpTag = tagOf("maxp");

// The part of head that a Type 42 font keeps: up to glyphDataFormat.
constexpr size_t headLength = 54;
constexpr size_t checkSumAdjustmentAt = 8;
constexpr size_t indexToLocFormatAt = 50;

struct Type42Table {
    uint32_t tag;
    bool required;
};

// The tables written into /sfnts, in tag order. A required one the font lacks still gets an
// entry of length 0; a missing optional one none.
constexpr Type42Table type42Tables[] = {
    {tagOf("cvt "), true}, {tagOf("fpgm"), true},  {glyfTag, true},        {headTag, true},
    {tagOf("hhea"), true}, {tagOf("hmtx"), true},  {locaTag, true},        {maxpTag, true},
    {tagOf("prep"), true}, {tagOf("vhea"), false}, {tagOf("vmtx"), false},
};

constexpr uint32_t requiredToParse[] = {headTag, tagOf("hhea"), locaTag, maxpTag, glyfTag, tagOf("hmtx")};

// Big-endian reads that never leave the data: a read past the end gives 0 and is remembered.
class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : bytes(bytes) {}

    uint32_t read(size_t offset, size_t size)
    {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            outside = true;
            return 0;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
        return value;
    }
    uint16_t u16(size_t offset) { return static_cast<uint16_t>(read(offset, 2)); }
    int16_t s16(size_t offset) { return static_cast<int16_t>(read(offset, 2)); }
    uint32_t u32(size_t offset) { return read(offset, 4); }
    bool readOutside() const noexcept { return outside; }

private:
    std::string_view bytes;
    bool outside = false;
};

void putU16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void putU32(std::string& out, uint32_t value)
{
    putU16(out, value >> 16);
    putU16(out, value);
}

void setU32(std::string& out, size_t at, uint32_t value)
{
    std::string word;
    putU32(word, value);
    out.replace(at, 4, word);
}

constexpr uint32_t paddedToWord(uint32_t length)
{
    return (length + 3) & ~uint32_t{3};
}

// The sum of the block's big-endian words, a last incomplete word filled with zero bytes.
uint32_t checksumOf(std::string_view block)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < block.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < block.size() ? static_cast<uint8_t>(block[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// Where every glyph's outline lies in glyf and where it goes in the rebuilt one.
struct GlyphLayout {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> lengths;
    std::vector<uint32_t> newOffsets;
    uint32_t glyfLength = 0;
    bool longLoca = false;
};

// loca is read only inside loca: an entry past its end repeats the one before, so the glyphs
// past it are empty. Lengths come from consecutive entries while loca does not decrease, so that
// glyphs sharing an outline both keep it; a decreasing loca gives each offset the distance to
// the next larger one. A glyph that does not lie inside glyf is written empty. Every glyph gets a
// copy of its outline, so a decreasing loca could make a small font ask for numGlyphs times
// glyf (a 20 KB font, 2.7 GB): copies of an outline already written stop, as empty glyphs, once
// they add up to glyf's length.
GlyphLayout layoutGlyphs(BigEndianReader& reader, uint32_t locaOffset, uint32_t locaLength, uint32_t glyfLength,
                         int numGlyphs, bool longLoca)
{
    GlyphLayout layout;
    const auto count = static_cast<size_t>(numGlyphs);
    const size_t entrySize = longLoca ? 4 : 2;
    std::vector<uint32_t> loca(count + 1, 0);
    for (size_t e = 0; e <= count; ++e) {
        const size_t at = e * entrySize;
        if (at + entrySize > locaLength)
            loca[e] = e > 0 ? loca[e - 1] : 0;
        else
            loca[e] = longLoca ? reader.u32(locaOffset + at) : uint32_t{reader.u16(locaOffset + at)} * 2;
    }
    layout.offsets.assign(loca.begin(), loca.end() - 1);
    layout.lengths.assign(count, 0);
    // Every offset once, increasing.
    std::vector<uint32_t> sorted = loca;
    const bool increasing = std::is_sorted(loca.begin(), loca.end());
    if (!increasing)
        std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (increasing) {
        for (size_t g = 0; g < count; ++g)
            layout.lengths[g] = loca[g + 1] - loca[g];
    } else {
        for (size_t g = 0; g < count; ++g) {
            const auto next = std::upper_bound(sorted.begin(), sorted.end(), loca[g]);
            layout.lengths[g] = next == sorted.end() ? 0 : *next - loca[g];
        }
    }
    // By the index of its offset in `sorted`: whether an outline there has been written.
    std::vector<bool> written(sorted.size(), false);
    uint64_t copyBudget = glyfLength;
    layout.newOffsets.resize(count + 1);
    uint64_t total = 0;
    for (size_t g = 0; g < count; ++g) {
        // An empty glyph keeps no offset either: one past glyf could lie past the data too.
        if (layout.offsets[g] > glyfLength || layout.lengths[g] > glyfLength - layout.offsets[g]) {
            layout.offsets[g] = 0;
            layout.lengths[g] = 0;
        }
        if (layout.lengths[g] > 0) {
            const auto at =
                static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), layout.offsets[g]) - sorted.begin());
            if (!written[at]) {
                written[at] = true;
            } else if (layout.lengths[g] <= copyBudget) {
                copyBudget -= layout.lengths[g];
            } else {
                layout.offsets[g] = 0;
                layout.lengths[g] = 0;
            }
        }
        layout.newOffsets[g] = static_cast<uint32_t>(total);
        total += paddedToWord(layout.lengths[g]);
    }
    layout.newOffsets[count] = static_cast<uint32_t>(total);
    layout.glyfLength = static_cast<uint32_t>(total);
    // Outlines padded to words can outgrow a short loca (at most 0x1FFFE): then it becomes long.
    layout.longLoca = longLoca || total > 0x1FFFE;
    return layout;
}

} // namespace

TTFToType42::TTFToType42(Core::ByteArray data) : fontData(std::move(data))
{
    parse(fontData.view());
}

bool TTFToType42::readable(std::string_view fontData)
{
    TTFToType42 font;
    font.parse(fontData);
    return font.parsed;
}

TTFToType42::TTFToType42(const Fonts::FontProgram& program, const std::set<int>& glyphIds)
{
    const std::vector<int> glyphs(glyphIds.begin(), glyphIds.end());
    fontData = program.subset(glyphs);
    parse(fontData.view());
    if (parsed)
        return;
    Core::VariantArray arguments;
    arguments.add(Core::String(program.getMetrics().postScriptName));
    Core::Log::warning(Core::String::formatS(41007, arguments));
    fontData = program.getFontData();
    parse(fontData.view());
}

void TTFToType42::parse(std::string_view data)
{
    tables.clear();
    parsed = false;
    BigEndianReader reader(data);
    const uint16_t numTables = reader.u16(4);
    for (size_t i = 0; i < numTables; ++i) {
        const size_t record = 12 + 16 * i;
        Table table{reader.u32(record), reader.u32(record + 4), reader.u32(record + 8), reader.u32(record + 12)};
        if (reader.readOutside() || uint64_t{table.offset} + table.length > data.size())
            return;
        tables.push_back(table);
    }
    for (const uint32_t tag : requiredToParse) {
        if (!findTable(tag))
            return;
    }
    const Table& head = *findTable(headTag);
    const Table& maxp = *findTable(maxpTag);
    if (head.length < headLength || maxp.length < 6)
        return;
    numGlyphs = reader.u16(maxp.offset + 4);
    locaFormat =
        PSLocaFormat::isLong(reader.s16(head.offset + indexToLocFormatAt), findTable(locaTag)->length, numGlyphs) ? 1
                                                                                                                  : 0;
    for (size_t i = 0; i < fontBBox.size(); ++i)
        fontBBox[i] = reader.s16(head.offset + 36 + 2 * i);
    parsed = !reader.readOutside() && numGlyphs > 0;
}

const TTFToType42::Table* TTFToType42::findTable(uint32_t tag) const
{
    const auto found = std::find_if(tables.begin(), tables.end(), [tag](const Table& t) { return t.tag == tag; });
    return found == tables.end() ? nullptr : &*found;
}

std::string TTFToType42::fontText(const std::string& fontKey) const
{
    if (!parsed)
        Core::raise(Core::Exception(41001), __FILE__, __LINE__);
    std::string out;
    appendSfnts(out, fontKey + "_sfnts");
    for (int i = 0; i <= numGlyphs / 256; ++i)
        appendDescendant(out, fontKey, i);
    appendComposite(out, fontKey);
    return out;
}

void TTFToType42::appendSfnts(std::string& out, std::string_view name, bool base85) const
{
    const std::string_view data = fontData.view();
    BigEndianReader reader(data);
    const Table& loca = *findTable(locaTag);
    const Table& glyf = *findTable(glyfTag);
    const Table& headTable = *findTable(headTag);
    const GlyphLayout layout = layoutGlyphs(reader, loca.offset, loca.length, glyf.length, numGlyphs, locaFormat != 0);

    std::string head(data.substr(headTable.offset, headLength));
    setU32(head, checkSumAdjustmentAt, 0);
    // The loca written decides the field, whatever the font's said.
    head[indexToLocFormatAt] = 0;
    head[indexToLocFormatAt + 1] = layout.longLoca ? 1 : 0;
    std::string newLoca;
    for (const uint32_t offset : layout.newOffsets) {
        if (layout.longLoca)
            putU32(newLoca, offset);
        else
            putU16(newLoca, offset / 2);
    }
    uint32_t glyfChecksum = 0;
    for (size_t g = 0; g < layout.lengths.size(); ++g)
        glyfChecksum += checksumOf(data.substr(glyf.offset + layout.offsets[g], layout.lengths[g]));

    struct Entry {
        uint32_t tag;
        uint32_t checksum;
        uint32_t length;
        // The bytes written for the table; glyf is written glyph by glyph instead.
        std::string_view bytes;
    };
    std::vector<Entry> entries;
    for (const Type42Table& wanted : type42Tables) {
        const Table* table = findTable(wanted.tag);
        if (wanted.tag == headTag)
            entries.push_back({wanted.tag, checksumOf(head), headLength, head});
        else if (wanted.tag == locaTag)
            entries.push_back({wanted.tag, checksumOf(newLoca), static_cast<uint32_t>(newLoca.size()), newLoca});
        else if (wanted.tag == glyfTag)
            entries.push_back({wanted.tag, glyfChecksum, layout.glyfLength, {}});
        else if (table)
            entries.push_back({wanted.tag, table->checksum, table->length, data.substr(table->offset, table->length)});
        else if (wanted.required)
            entries.push_back({wanted.tag, 0, 0, {}});
    }

    std::string directory;
    putU32(directory, 0x00010000);
    putU16(directory, static_cast<uint32_t>(entries.size()));
    // The binary-search fields are fixed: interpreters do not search this directory.
    putU16(directory, 128);
    putU16(directory, 3);
    putU16(directory, static_cast<uint32_t>(16 * entries.size() - 128));
    uint32_t offset = static_cast<uint32_t>(12 + 16 * entries.size());
    uint32_t fontChecksum = 0;
    for (const Entry& entry : entries) {
        putU32(directory, entry.tag);
        putU32(directory, entry.checksum);
        putU32(directory, offset);
        putU32(directory, entry.length);
        offset += paddedToWord(entry.length);
        fontChecksum += entry.checksum;
    }
    fontChecksum += checksumOf(directory);
    setU32(head, checkSumAdjustmentAt, 0xB1B0AFBAu - fontChecksum);

    out += '/';
    out += name;
    out += "[\n";
    const auto appendStrings = base85 ? PSSyntax::appendSfntsStrings85 : PSSyntax::appendSfntsStrings;
    appendStrings(out, directory);
    for (const Entry& entry : entries) {
        if (entry.tag == glyfTag) {
            // One string a glyph: a string never ends inside a glyph.
            for (size_t g = 0; g < layout.lengths.size(); ++g) {
                if (layout.lengths[g] > 0)
                    appendStrings(out, data.substr(glyf.offset + layout.offsets[g], layout.lengths[g]));
            }
        } else if (entry.length > 0) {
            appendStrings(out, entry.bytes);
        }
    }
    out += "] def\n";
}

namespace {

void appendCodeName(std::string& out, int code)
{
    out += "/c";
    PSSyntax::appendHexByte(out, static_cast<uint8_t>(code));
}

// The Encoding every descendant has, made once: a font of 65,535 glyphs has 256 descendants.
const std::string& descendantEncoding()
{
    static const std::string text = [] {
        std::string out = "/Encoding 256 array\n";
        for (int c = 0; c < 256; ++c) {
            out += " dup " + std::to_string(c) + ' ';
            appendCodeName(out, c);
            out += " put ";
            if (c % 8 == 7)
                out += '\n';
        }
        return out + "readonly def\n";
    }();
    return text;
}

} // namespace

void TTFToType42::appendType42Header(std::string& out, std::string_view fontName) const
{
    out += "10 dict begin\n/FontName /";
    out += fontName;
    out += " def\n/FontType 42 def\n/FontMatrix [1 0 0 1 0 0] def\n/FontBBox [";
    for (size_t i = 0; i < fontBBox.size(); ++i)
        out += (i > 0 ? " " : "") + std::to_string(fontBBox[i]);
    out += "] def\n/PaintType 0 def\n";
}

// Only the codes given are named: the Encoding starts as all .notdef.
// % -> encoding   "256 array 0 1 255{1 index exch/.notdef put}for"
std::string TTFToType42::simpleFontText(const std::string& fontKey, const std::vector<int>& idsByCode) const
{
    if (!parsed)
        Core::raise(Core::Exception(41001), __FILE__, __LINE__);
    std::string out;
    appendType42Header(out, fontKey);
    appendSfnts(out, "sfnts", true);
    out += "/Encoding 256 array 0 1 255{1 index exch/.notdef put}for\n";
    int named = 0;
    for (size_t c = 0; c < idsByCode.size() && c < 256; ++c) {
        if (idsByCode[c] == Fonts::NoGlyph)
            continue;
        out += "dup " + std::to_string(c);
        appendCodeName(out, static_cast<int>(c));
        out += (++named % 8 == 0 ? " put\n" : " put ");
    }
    out += "readonly def\n/CharStrings " + std::to_string(named + 1) + " dict dup begin\n/.notdef 0 def\n";
    named = 0;
    for (size_t c = 0; c < idsByCode.size() && c < 256; ++c) {
        if (idsByCode[c] == Fonts::NoGlyph)
            continue;
        appendCodeName(out, static_cast<int>(c));
        out += ' ' + std::to_string(idsByCode[c]) + (++named % 8 == 0 ? " def\n" : " def ");
    }
    out += "end readonly def\nFontName currentdict end definefont pop\n";
    return out;
}

void TTFToType42::appendDescendant(std::string& out, const std::string& fontKey, int index) const
{
    std::string name = fontKey + '_';
    PSSyntax::appendHexByte(name, static_cast<uint8_t>(index));
    appendType42Header(out, name);
    out += "/sfnts " + fontKey + "_sfnts def\n";
    out += descendantEncoding();
    out += "/CharStrings 257 dict dup begin\n/.notdef 0 def\n";
    // Glyph 0 is every descendant's .notdef and gets no name of its own. Each line of eight
    // entries is laid out in a buffer and appended at once: a font of 65,535 glyphs has 65,535.
    for (int line = 0; line < 32; ++line) {
        // Entries of at most 16 characters; the integer writer asks for room of its own.
        char text[8 * 16 + Core::NumberFormat::maxChars];
        char* at = text;
        for (int c = 8 * line; c < 8 * line + 8; ++c) {
            const int glyph = 256 * index + c;
            if (glyph <= 0 || glyph >= numGlyphs)
                continue;
            at = std::copy_n("/c", 2, at);
            *at++ = PSSyntax::hexDigit(static_cast<uint8_t>(c >> 4));
            *at++ = PSSyntax::hexDigit(static_cast<uint8_t>(c));
            *at++ = ' ';
            at = Core::NumberFormat::integer(at, glyph);
            at = std::copy_n(" def ", 5, at);
            if (c % 8 == 7)
                *at++ = '\n';
        }
        out.append(text, static_cast<size_t>(at - text));
    }
    out += "end readonly def\nFontName currentdict end definefont pop\n";
}

void TTFToType42::appendComposite(std::string& out, const std::string& fontKey) const
{
    const int count = numGlyphs / 256 + 1;
    out += "16 dict begin\n/FontName /" + fontKey
           + "_font def\n/FontType 0 def\n/FontMatrix [1 0 0 1 0 0] def\n/FMapType 2 def\n/Encoding [\n";
    for (int i = 0; i < count; ++i)
        out += std::to_string(i) + '\n';
    out += "] def\n/FDepVector [\n";
    for (int i = 0; i < count; ++i) {
        out += '/' + fontKey + '_';
        PSSyntax::appendHexByte(out, static_cast<uint8_t>(i));
        out += " findfont\n";
    }
    out += "] def\nFontName currentdict end definefont pop\n";
}

} // namespace Drawing::PS
