/*
 * Takes font files apart into the pieces a PDF embeds: programs, their lengths, advances and glyph
 * names. The sfnt and PFB readers work on bytes already in memory, while the CID-keyed cut opens
 * its file by path, with FreeType for CIDs and advances and HarfBuzz for the subset. Advances come
 * out in thousandths of the em, the unit of PDF width arrays. Input that lacks a needed part
 * mostly ends in an exception, so a test does not go on with half a font.
 */
#include "pdf2ps/EmbeddedFontFixtures.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include <hb-subset.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace kvpsTest {

namespace {

// Reads `count` bytes, highest first, as one number: 01 F4 gives 500. The bounds check also
// catches a table that sfntTable did not find, since that arrives as an empty string.
uint32_t bigEndian(const std::string& bytes, size_t at, int count)
{
    if (at + static_cast<size_t>(count) > bytes.size())
        throw std::runtime_error("font data cut short");
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Makes a C library's release function the deleter of a unique_ptr. The function is a template
// argument, so the deleter holds no state; a returned error code is dropped.
template <auto release>
struct Releasing {
    template <typename T>
    void operator()(T* handle) const
    {
        release(handle);
    }
};
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, Releasing<FT_Done_FreeType>>;
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, Releasing<FT_Done_Face>>;
using HarfBuzzBlob = std::unique_ptr<hb_blob_t, Releasing<hb_blob_destroy>>;
using HarfBuzzFace = std::unique_ptr<hb_face_t, Releasing<hb_face_destroy>>;
using HarfBuzzSubsetInput = std::unique_ptr<hb_subset_input_t, Releasing<hb_subset_input_destroy>>;

std::string tableOf(hb_face_t* face, hb_tag_t tag)
{
    // The reference taken here is given back at the end of the scope, so the bytes are copied into
    // the string first.
    const HarfBuzzBlob table(hb_face_reference_table(face, tag));
    unsigned length = 0;
    const char* data = hb_blob_get_data(table.get(), &length);
    return std::string(data, length);
}

} // namespace

CidKeyedCff cidKeyedCffOf(const std::string& path, unsigned index, const std::vector<uint32_t>& characters)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    const FreeTypeLibrary libraryHandle(library);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), static_cast<FT_Long>(index), &face) != 0)
        throw std::runtime_error("cannot open " + path);
    // Declared after the library's handle and therefore destroyed before it: the face must be
    // released while its library still exists.
    const FreeTypeFace faceHandle(face);
    CidKeyedCff result;
    for (const uint32_t character : characters) {
        const FT_UInt glyph = FT_Get_Char_Index(face, character);
        FT_UInt cid = 0;
        // Glyph 0 is the missing glyph. The CID lookup fails for a font that is not CID-keyed, so
        // such a font is refused here too.
        if (glyph == 0 || FT_Get_CID_From_Glyph_Index(face, glyph, &cid) != 0)
            throw std::runtime_error(path + " has no CID for a character");
        // Without scaling the advance stays in font units, and no pixel size has to be set first.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0)
            throw std::runtime_error(path + " has no outline for a character");
        result.cids.push_back(static_cast<int>(cid));
        // Font units to thousandths of the em, rounded down: 500 units of a 1000-unit em stay 500.
        result.advances.push_back(static_cast<int>(face->glyph->advance.x * 1000 / face->units_per_EM));
    }

    const HarfBuzzBlob file(hb_blob_create_from_file_or_fail(path.c_str()));
    if (!file)
        throw std::runtime_error("cannot read " + path);
    const HarfBuzzFace whole(hb_face_create(file.get(), index));
    const HarfBuzzSubsetInput input(hb_subset_input_create_or_fail());
    // The subset is chosen by code point, so the glyphs come from the font's own character map, as
    // in the FreeType loop above.
    for (const uint32_t character : characters)
        hb_set_add(hb_subset_input_unicode_set(input.get()), character);
    const HarfBuzzFace cut(hb_subset_or_fail(whole.get(), input.get()));
    if (!cut)
        throw std::runtime_error("cannot cut " + path);
    // Table tags have four characters, so the one for CFF ends in a space.
    result.program = tableOf(cut.get(), HB_TAG('C', 'F', 'F', ' '));
    if (result.program.empty())
        throw std::runtime_error(path + " holds no CFF program");
    return result;
}

Type1FontFile type1FontFileOf(const std::string& pfb)
{
    Type1FontFile file;
    size_t at = 0;
    // Segments: 0x80, a type (1 text, 2 binary, 3 end), a little-endian length, the bytes.
    while (at + 2 <= pfb.size() && static_cast<unsigned char>(pfb[at]) == 0x80 && pfb[at + 1] != 3) {
        const int type = pfb[at + 1];
        size_t length = 0;
        // The length is little-endian, so the loop starts at its last byte: 34 12 00 00 gives
        // 0x1234, or 4660. at() throws when the header is cut short.
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(pfb.at(at + 2 + static_cast<size_t>(i)));
        // substr stops at the end of the data, so the lengths below count the bytes really taken
        // and add up to the size of `file.data`.
        const std::string segment = pfb.substr(at + 6, length);
        file.data += segment;
        // A text segment after the binary one is the trailer.
        (type == 2               ? file.binaryLength
         : file.binaryLength > 0 ? file.trailerLength
                                 : file.clearLength) += segment.size();
        at += 6 + length;
    }
    // Data that does not start with a segment mark never enters the loop and ends here with both
    // lengths at 0.
    if (file.clearLength == 0 || file.binaryLength == 0)
        throw std::runtime_error("not a segmented Type 1 font");
    return file;
}

std::string sfntTable(const std::string& font, const std::string& tag)
{
    const uint32_t tables = bigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        // The table directory follows a 12-byte header in records of 16 bytes: tag, checksum,
        // offset, length. The third record (i = 2) starts at 44, with its offset at 52 and its
        // length at 56.
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (font.compare(record, 4, tag) == 0)
            return font.substr(bigEndian(font, record + 8, 4), bigEndian(font, record + 12, 4));
    }
    return {};
}

std::vector<int> sfntAdvances(const std::string& font)
{
    const std::string head = sfntTable(font, "head");
    const std::string horizontalHeader = sfntTable(font, "hhea");
    const std::string metrics = sfntTable(font, "hmtx");
    const std::string maximum = sfntTable(font, "maxp");
    const uint32_t unitsPerEm = bigEndian(head, 18, 2);
    // The first `longMetrics` entries of hmtx take 4 bytes each, an advance and a side bearing.
    // With 3 of them, glyph 500 reads the advance at byte 8.
    const uint32_t longMetrics = bigEndian(horizontalHeader, 34, 2);
    const uint32_t glyphs = bigEndian(maximum, 4, 2);
    std::vector<int> advances;
    for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        // Glyphs past the long metrics share the last advance.
        const uint32_t units = bigEndian(metrics, 4 * static_cast<size_t>(std::min(glyph, longMetrics - 1)), 2);
        // Half an em's units are added to round to the nearest: 1366 units of 2048 give 667, where
        // plain division would give 666.
        advances.push_back(static_cast<int>((units * 1000 + unitsPerEm / 2) / unitsPerEm));
    }
    return advances;
}

AfmMetrics afmMetricsOf(const std::string& afm)
{
    AfmMetrics metrics;
    std::istringstream lines(afm);
    std::string line;
    // "C 65 ; WX 667 ; N A ; B 17 0 653 729 ;"
    while (std::getline(lines, line)) {
        int code = 0;
        int width = 0;
        char name[64] = {};
        // Lines that do not yield all three fields, such as headers and kerning pairs, are
        // skipped. The limit of 63 leaves room in `name` for the closing zero.
        if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %63s", &code, &width, name) != 3)
            continue;
        metrics.widthByName[name] = width;
        // A glyph outside the font's encoding has code -1; its width can then be found by name
        // alone.
        if (code >= 0)
            metrics.nameByCode[code] = name;
    }
    return metrics;
}

int addFontDescriptor(MinimalPdf& pdf, const std::string& name, int flags, const std::string& fileKey, int fontFile)
{
    // The box, heights and stem width are fixed numbers, the same for every font, and not measured
    // from the program. `fontFile` must be the number of the stream object that holds it.
    return pdf.add("<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags)
                   + " /FontBBox [-200 -300 1200 1100] /ItalicAngle 0 /Ascent 900 /Descent -250 /CapHeight 700 "
                     "/StemV 80 /"
                   + fileKey + " " + std::to_string(fontFile) + " 0 R >>");
}

} // namespace kvpsTest
