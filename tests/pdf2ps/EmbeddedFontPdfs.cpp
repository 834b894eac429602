/*
 * Builds one-page PDFs whose text is set in embedded fonts: Type 1, TrueType, bare CFF and both
 * kinds of CID font. Each is put together from the inside out, because an object is referred to by
 * the number it got when added: program stream, descriptor, font dictionary, then the page that
 * names the font as F1. Widths are taken from the same font's metrics, so the spacing in the PDF
 * agrees with the embedded program. The page contents go through text state such as rendering
 * modes, spacing, scaling, rise, rotation and negative sizes.
 */
#include "pdf2ps/EmbeddedFontPdfs.h"

#include "pdf2ps/ConverterRun.h"
#include "pdf2ps/EmbeddedFontFixtures.h"

#include <algorithm>
#include <vector>

namespace kvpsTest {

namespace {

// The fonts are read from these fixed places. For a missing file readFile gives an empty string,
// on which the font program readers throw.
constexpr const char* nimbusSansPfb = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
constexpr const char* nimbusSansAfm = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm";
constexpr const char* nimbusRomanOtf = "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf";
constexpr const char* nimbusRomanAfm = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.afm";
constexpr const char* dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* notoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* dejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Bits of the descriptor's /Flags; they are combined with |, so a serif font with standard Latin
// letters gets 34.
constexpr int nonSymbolic = 32;
constexpr int serif = 2;
// The font dictionaries below write /FirstChar 32 as text, so a change here has to be made there
// as well.
constexpr int firstCode = 32;

// Codes from 32 on in the font's standard encoding, then `extra` names from code 128 on: the
// font's Widths and an encoding holding those extra names.
struct SimpleEncoding {
    // A complete array with both brackets, unlike the widths handed to pageWithCidFont, which are
    // still open at the end.
    std::string widths;
    std::string encoding;
    int lastCode;
};

SimpleEncoding standardCodesAnd(const AfmMetrics& metrics, const std::vector<std::string>& extra)
{
    SimpleEncoding result;
    // Two extra names give 129, so the widths run from 32 to 129 and have 98 entries.
    result.lastCode = 127 + static_cast<int>(extra.size());
    result.widths = "[";
    // No /BaseEncoding is named, so the codes below 128 keep the encoding built into the embedded
    // program.
    result.encoding = "<< /Type /Encoding /Differences [128";
    for (int code = firstCode; code <= result.lastCode; ++code) {
        std::string name;
        if (code >= 128) {
            // The index stays in range because `lastCode` was worked out from the size of `extra`.
            name = extra[static_cast<size_t>(code - 128)];
            result.encoding += " /" + name;
        } else if (const auto standard = metrics.nameByCode.find(code); standard != metrics.nameByCode.end()) {
            name = standard->second;
        }
        // /Widths is read by position, counted from /FirstChar, so a code without a glyph still
        // needs its entry. Its name is empty, is not found and gives 0; leaving it out would shift
        // the widths of all later codes.
        const auto width = metrics.widthByName.find(name);
        result.widths += " " + std::to_string(width == metrics.widthByName.end() ? 0 : width->second);
    }
    result.widths += " ]";
    result.encoding += "] >>";
    return result;
}

MinimalPdf pageWithFont(MinimalPdf pdf, const std::string& fontDictionary, const std::string& content)
{
    // The font goes in first, since the page's resources need its number. The content has to
    // select it as /F1.
    const int font = pdf.add(fontDictionary);
    pdf.addPage({content, "/Font << /F1 " + std::to_string(font) + " 0 R >>"});
    return pdf;
}

// A Type 0 font with Identity-H codes over a CID font of `subtype` ("CIDFontType2" or
// "CIDFontType0") named `name`, with the descriptor, the /W widths (their opening "[" included)
// and `extra` entries, on a page with `content`.
MinimalPdf pageWithCidFont(MinimalPdf pdf, const std::string& name, const std::string& subtype, int descriptor,
                           const std::string& widths, const std::string& extra, const std::string& content)
{
    // The CID font is added before the Type 0 font, whose /DescendantFonts refers to it by number.
    // The bracket that `widths` leaves open is closed here.
    const int cidFont = pdf.add("<< /Type /Font /Subtype /" + subtype + " /BaseFont /" + name
                                + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                                  "/FontDescriptor "
                                + std::to_string(descriptor) + " 0 R /W " + widths + " ]" + extra + " >>");
    return pageWithFont(std::move(pdf),
                        "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                            + " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) + " 0 R] >>",
                        content);
}

// Glyph ids as the hex string of a two-byte Identity-H text.
std::string glyphString(const std::vector<int>& glyphs)
{
    // Each id takes two bytes, high byte first, as Identity-H reads them: 300 becomes 01 2C. Ids
    // must therefore stay below 65536.
    std::vector<unsigned char> bytes;
    for (const int glyph : glyphs) {
        bytes.push_back(static_cast<unsigned char>(glyph >> 8));
        bytes.push_back(static_cast<unsigned char>(glyph & 0xff));
    }
    return "<" + hexOf(bytes);
}

} // namespace

// FontFile: the segmented program's parts with their lengths; codes 128 up by Differences names.
MinimalPdf embeddedType1Text()
{
    MinimalPdf pdf;
    const Type1FontFile file = type1FontFileOf(readFile(nimbusSansPfb));
    // The three lengths tell a reader where the clear text ends and where the encrypted part ends,
    // so they must follow the order of the parts in the data.
    const int program =
        pdf.addStream("/Length1 " + std::to_string(file.clearLength) + " /Length2 " + std::to_string(file.binaryLength)
                          + " /Length3 " + std::to_string(file.trailerLength),
                      file.data);
    const int descriptor = addFontDescriptor(pdf, "NimbusSans-Regular", nonSymbolic, "FontFile", program);
    // These names get codes 128 and 129, which the page writes as the octal escapes \200 and \201.
    const SimpleEncoding codes = standardCodesAnd(afmMetricsOf(readFile(nimbusSansAfm)), {"Adieresis", "ccedilla"});
    // Text state outlives ET, so the third line sets 0 Tr to end the outline mode of the second.
    // In its TJ array numbers are thousandths of the font size, taken off the position: at size
    // 16, -400 moves 6.4 points right and 250 moves 4 points back left.
    return pageWithFont(std::move(pdf),
                        "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FirstChar 32 /LastChar "
                            + std::to_string(codes.lastCode) + " /Widths " + codes.widths + " /Encoding "
                            + codes.encoding + " /FontDescriptor " + std::to_string(descriptor) + " 0 R >>",
                        "BT /F1 20 Tf 10 165 Td (Glyphs \\200\\201 AVA) Tj ET\n"
                        "BT /F1 30 Tf 1 Tr 0.8 w 0 0 1 RG 10 115 Td (Outline) Tj ET\n"
                        "BT /F1 16 Tf 0 Tr 0.6 0 0 rg 10 70 Td [(Kern)-400(ed) 250 (TJ)] TJ ET\n"
                        "BT /F1 14 Tf 0 g 3 Tc 8 Tw 10 30 Td (spaced out text) Tj ET\n");
}

// FontFile2, WinAnsi codes to glyphs through the program's Unicode cmap; a monospaced program so
// that one width serves every code.
MinimalPdf embeddedTrueTypeText()
{
    MinimalPdf pdf;
    const std::string font = readFile(dejaVuSansMono);
    const std::vector<int> advances = sfntAdvances(font);
    // The largest advance is used, so that a glyph with a smaller one, or none, cannot set the
    // width for all codes.
    const std::string width = std::to_string(*std::max_element(advances.begin(), advances.end()));
    std::string widths = "[";
    // Codes 32 to 255 make 224 equal entries, matching /FirstChar and /LastChar below.
    for (int code = firstCode; code <= 255; ++code)
        widths += " " + width;
    const int program = pdf.addStream("/Length1 " + std::to_string(font.size()), font);
    const int descriptor = addFontDescriptor(pdf, "DejaVuSansMono", nonSymbolic, "FontFile2", program);
    // The escapes \344, \366 and \374 are the WinAnsi codes of a, o and u with diaeresis. The
    // third line puts scaling and rise back to 100 and 0 before its matrix turns the text a
    // quarter to the left. With the negative size of the last line the glyphs stand on their heads
    // and the text runs left from x = 150.
    return pageWithFont(std::move(pdf),
                        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSansMono /FirstChar 32 /LastChar 255 "
                        "/Widths "
                            + widths + " ] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor)
                            + " 0 R >>",
                        "BT /F1 14 Tf 10 175 Td (Mono \\344\\366\\374 text) Tj ET\n"
                        "BT /F1 14 Tf 150 Tz 4 Ts 10 140 Td (Wide, risen) Tj ET\n"
                        "BT /F1 14 Tf 100 Tz 0 Ts 1 0 0 rg 0 0 1 RG 0.6 w 2 Tr 0 1 -1 0 185 20 Tm (Turned) Tj ET\n"
                        "BT /F1 -14 Tf 0 Tr 0 g 1 0 0 1 150 100 Tm (Negative) Tj ET\n");
}

// A Type 0 font over a CIDFontType2 with Identity-H codes and an identity CIDToGIDMap: the codes
// are glyph ids, many above 255.
MinimalPdf embeddedCidTrueTypeText()
{
    MinimalPdf pdf;
    const std::string font = readFile(dejaVuSans);
    const std::vector<int> advances = sfntAdvances(font);
    // These ids fit in one byte, those in `high` do not, so the text has codes with a zero and
    // with a nonzero high byte.
    const std::vector<int> latin = {36, 37, 38, 39, 3, 40, 41, 42};
    const std::vector<int> high = {300, 301, 302, 420, 421, 600, 650, 700, 1500, 2000};
    std::string widths = "[";
    // Each glyph gets an entry of its own in the form "id [width]", since the ids are not all
    // consecutive. A glyph left out would fall back to the default width of 1000. at() throws if
    // the font has fewer glyphs than an id calls for.
    for (const std::vector<int>* glyphs : {&latin, &high}) {
        for (const int glyph : *glyphs)
            widths +=
                " " + std::to_string(glyph) + " [" + std::to_string(advances.at(static_cast<size_t>(glyph))) + "]";
    }
    const int program = pdf.addStream("/Length1 " + std::to_string(font.size()), font);
    const int descriptor = addFontDescriptor(pdf, "DejaVuSans", 4, "FontFile2", program);
    // With the identity map a CID is the glyph id itself, so the ids can be written straight into
    // the text. At size 16 the -600 leaves a gap of 9.6 points between the runs; the last matrix
    // turns the text by 45 degrees at nearly full size (0.7 times the root of 2 is about 0.99).
    return pageWithCidFont(std::move(pdf), "DejaVuSans", "CIDFontType2", descriptor, widths, " /CIDToGIDMap /Identity",
                           "BT /F1 18 Tf 10 170 Td " + glyphString(latin) + " Tj ET\nBT /F1 16 Tf 10 130 Td ["
                               + glyphString(high) + " -600 " + glyphString(latin) + "] TJ ET\n"
                               + "BT /F1 16 Tf 0.5 0 0.5 rg 0.7 0.7 -0.7 0.7 50 10 Tm " + glyphString(high)
                               + " Tj ET\n");
}

// FontFile3 of subtype Type1C: the bare CFF program of an OpenType font; codes 128 up by
// Differences names.
std::string nimbusRomanCff()
{
    // The tag needs its trailing space; sfntTable compares four characters.
    return sfntTable(readFile(nimbusRomanOtf), "CFF ");
}

MinimalPdf embeddedType1CText()
{
    // The page is built by a function that takes the program, so the same text can also be set
    // with another CFF program.
    return type1CTextIn(nimbusRomanCff());
}

namespace {

// A Type 1 font dictionary over `cff` as a FontFile3 of subtype Type1C, with codes 128 and 129
// for eacute and egrave; gives the font's object number.
int addType1CFont(MinimalPdf& pdf, const std::string& cff)
{
    // FontFile3 serves several formats, so the stream's /Subtype has to say which one it holds.
    const int program = pdf.addStream("/Subtype /Type1C", cff);
    const int descriptor = addFontDescriptor(pdf, "NimbusRoman-Regular", nonSymbolic | serif, "FontFile3", program);
    // The page contents rely on this order: \200 is eacute and \201 is egrave.
    const SimpleEncoding codes = standardCodesAnd(afmMetricsOf(readFile(nimbusRomanAfm)), {"eacute", "egrave"});
    return pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /NimbusRoman-Regular /FirstChar 32 /LastChar "
                   + std::to_string(codes.lastCode) + " /Widths " + codes.widths + " /Encoding " + codes.encoding
                   + " /FontDescriptor " + std::to_string(descriptor) + " 0 R >>");
}

} // namespace

MinimalPdf type1CTextIn(const std::string& cff)
{
    MinimalPdf pdf;
    const int font = addType1CFont(pdf, cff);
    // The second line starts at x = 190 because a negative size makes the text run to the left.
    // Fill and stroke mode comes last, so no later line has to reset it.
    pdf.addPage(
        {"BT /F1 22 Tf 10 165 Td (Type 1C \\200\\201) Tj ET\n"
         "BT /F1 -20 Tf 190 120 Td (Upside down) Tj ET\n"
         "BT /F1 26 Tf 2 Tr 0.6 w 0 0.5 0 rg 0 0 0 RG 10 40 Td (Fill+stroke) Tj ET\n",
         "/Font << /F1 " + std::to_string(font) + " 0 R >>"});
    return pdf;
}

MinimalPdf twoType1CProgramsOfOneName()
{
    MinimalPdf pdf;
    const std::string cff = nimbusRomanCff();
    // Each call adds its own stream, descriptor and font, so two separate programs share the name
    // NimbusRoman-Regular although their bytes are equal. The page uses F1, then F2, then F1
    // again, and so returns to the first after the second was selected.
    const int first = addType1CFont(pdf, cff);
    const int second = addType1CFont(pdf, cff);
    pdf.addPage(
        {"BT /F1 24 Tf 10 160 Td (First program) Tj ET\n"
         "BT /F2 24 Tf 10 110 Td (Second one \\200) Tj ET\n"
         "BT /F1 18 Tf 10 60 Td (First again, xyz) Tj ET\n",
         "/Font << /F1 " + std::to_string(first) + " 0 R /F2 " + std::to_string(second) + " 0 R >>"});
    return pdf;
}

// A Type 0 font over a CIDFontType0 whose FontFile3 of subtype CIDFontType0C is a cut of a CJK
// program: Identity-H codes are CIDs, which differ from the cut's glyph ids.
MinimalPdf embeddedCidCffText()
{
    MinimalPdf pdf;
    // 漢字かなカナ, then "Ag".
    const std::vector<uint32_t> characters = {0x6f22, 0x5b57, 0x304b, 0x306a, 0x30ab, 0x30ca, 'A', 'g'};
    // Face 0 of the collection. The CIDs and advances come back in the order of `characters`,
    // which the split into `cjk` and `latin` depends on.
    const CidKeyedCff font = cidKeyedCffOf(notoSansCjk, 0, characters);
    std::string widths = "[";
    // /W is keyed by CID, so the CIDs from the whole font are right here although the cut numbers
    // its glyphs anew.
    for (size_t i = 0; i < font.cids.size(); ++i)
        widths += " " + std::to_string(font.cids[i]) + " [" + std::to_string(font.advances[i]) + "]";
    const int program = pdf.addStream("/Subtype /CIDFontType0C", font.program);
    const int descriptor = addFontDescriptor(pdf, "NotoSansCJKjp-Regular", 4, "FontFile3", program);
    // The first six characters are the Japanese ones and the rest are Latin; the 6 has to change
    // with the list above.
    const std::vector<int> cjk(font.cids.begin(), font.cids.begin() + 6);
    const std::vector<int> latin(font.cids.begin() + 6, font.cids.end());
    // `extra` stays empty because /CIDToGIDMap belongs to TrueType-based CID fonts; here the CFF
    // charset leads from CID to glyph. At size 22 the -500 leaves a gap of 11 points.
    return pageWithCidFont(std::move(pdf), "NotoSansCJKjp-Regular", "CIDFontType0", descriptor, widths, "",
                           "BT /F1 26 Tf 10 160 Td " + glyphString(cjk) + " Tj ET\nBT /F1 22 Tf 10 110 Td ["
                               + glyphString(latin) + " -500 " + glyphString(cjk) + "] TJ ET\n"
                               + "BT /F1 24 Tf 0 0 1 rg 0.7 0.7 -0.7 0.7 80 10 Tm " + glyphString(cjk) + " Tj ET\n");
}

} // namespace kvpsTest
