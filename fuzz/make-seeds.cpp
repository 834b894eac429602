// Writes the seed corpora of the font and converter fuzz targets: small subsets of system fonts
// in each form a document carries (TrueType, OpenType CFF, bare CFF, Type 1 in segmented and
// plain-text form) and short PostScript documents that scripts/fuzz-seeds.sh turns into PDF files.
#include "fonts/FreeTypeFontProgram.h"
#include "fonts/SfntDirectory.h"
#include "kvps.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// Absolute paths of installed system fonts, one for each format the seeds start from: TrueType,
// OpenType with CFF outlines, and segmented Type 1.
const char* const dejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const nimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char* const standardSymbols = "/usr/share/fonts/X11/Type1/StandardSymbolsPS.pfb";

// Returns the whole file as raw bytes. A file that cannot be opened ends the process with status
// 1; main loads its fonts before the first writeFile, so a missing font leaves no partly written
// corpus.
std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the missing parent folders first, so neither corpus nor document folder has to exist.
// Opening the stream truncates, so a second run replaces the seeds.
void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string text(const Core::ByteArray& bytes)
{
    return std::string(bytes.view());
}

// The font cut down to the glyphs of `characters` (and .notdef).
std::string subsetOf(const char* file, const char16_t* characters)
{
    // The temporary string lives until the end of this full expression, long enough for the
    // ByteArray constructor to copy its bytes.
    const SmartPtr<Fonts::FreeTypeFontProgram> program =
        Fonts::FreeTypeFontProgram::load(Core::ByteArray(std::string_view(readFile(file))), {});
    const SmartPtr<Core::RefVector<int>> ids = program->getGlyphIds(Core::String(characters), false);
    std::vector<int> glyphs(ids->begin(), ids->end());
    return text(program->subset(glyphs));
}

// Cuts one table out of an sfnt font by the offset and length its directory gives. The font must
// have a readable directory that lists the tag, since both lookups are dereferenced directly. Tags
// are four characters, hence the trailing space in "CFF ".
std::string tableOf(const std::string& font, const char* tag)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font);
    const Fonts::SfntTable* table = directory->findIgnoringCase(tag);
    return font.substr(table->offset, table->length);
}

// The segments of a segmented binary Type 1 file: clear text, encrypted part, trailer.
std::vector<std::string> type1Segments(const std::string& pfb)
{
    std::vector<std::string> segments;
    // Each segment starts with six bytes: a marker, the type and a four-byte length. Type 3 marks
    // the end and has no length, so the walk stops there, or when fewer than six bytes remain.
    for (size_t at = 0; at + 6 <= pfb.size() && pfb[at + 1] != 3;) {
        // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
        // otherwise sign-extend and spoil the length.
        const auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(pfb[at + i])); };
        // The length is little-endian: bytes 34 12 00 00 give 0x1234, or 4660.
        const size_t length = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
        // A length beyond the end of the file is clipped by substr, and the advance below then
        // ends the loop.
        segments.push_back(pfb.substr(at + 6, length));
        at += 6 + length;
    }
    return segments;
}

// Inverse of one step of type1Segments: puts the marker, type and little-endian length before the
// bytes. A size of 256 is written as 00 01 00 00.
std::string segment(int type, const std::string& bytes)
{
    std::string header{'\x80', static_cast<char>(type)};
    for (int shift = 0; shift < 32; shift += 8)
        header += static_cast<char>(bytes.size() >> shift & 0xff);
    return header + bytes;
}

std::string hexLines(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that the shift below gives an index from 0 to 15 even for bytes of 0x80 and
        // above.
        const auto value = static_cast<uint8_t>(bytes[i]);
        out += digits[value >> 4];
        out += digits[value & 15];
        // Breaks after 32 bytes, which is 64 digits. The closing newline is added in every case,
        // so the 256 bytes of writeType1Seeds give eight full lines and then an empty one.
        if (i % 32 == 31)
            out += '\n';
    }
    return out + "\n";
}

// The walker and header rewrite never decrypt: a short encrypted part keeps the seeds small.
void writeType1Seeds(const std::filesystem::path& corpus)
{
    const std::vector<std::string> parts = type1Segments(readFile(standardSymbols));
    // Checked access: a font with fewer than three segments throws here or on the next line
    // instead of reading past the vector.
    const std::string encrypted = parts.at(1).substr(0, 256);
    const std::string& trailer = parts.at(2);
    // The segments are wrapped anew because the shortened encrypted part needs a header with its
    // new length. The last two bytes are the end marker, which carries no length.
    writeFile(corpus / "segmented", segment(1, parts[0]) + segment(2, encrypted) + segment(1, trailer) + "\x80\x03");
    writeFile(corpus / "hexadecimal", parts[0] + hexLines(encrypted) + trailer);
    writeFile(corpus / "binary-without-trailer", parts[0] + encrypted);
}

// The first byte of an embedded-font input holds its options: level 3, two-byte codes, a fill.
void writeEmbeddedSeed(const std::filesystem::path& corpus, const char* name, char options, const std::string& font)
{
    // The count-and-character constructor keeps an options byte of zero, which a C string would
    // drop.
    writeFile(corpus / name, std::string(1, options) + font);
}

// A page of text in a TrueType, an OpenType and a standard font, a gradient, a pattern and an
// image: what the PDF seeds carry.
std::string seedDocument(int level)
{
    PSSettings settings;
    settings.languageLevel = level;
    // Holds the stream for the whole function: the document is given only the raw pointer, and the
    // bytes are read from it at the end.
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), settings));
    document->startPage(SizeF(120, 90));
    const char* const families[] = {"DejaVu Sans", "Nimbus Sans", "Times"};
    for (int i = 0; i < 3; ++i) {
        document->setFont(SmartPtr<Font>(new Font(Core::String(families[i]), false, i == 2, 10)));
        const Core::String line(u"AVa \u00e9\u0416");
        // The three lines of text are placed at 15, 27 and 39, before the shapes that start at 50.
        document->drawText(line, line.length(), 5, 15 + 12 * static_cast<float>(i), 0, false);
    }
    Core::Vector<StopPoint> stops;
    stops.push_back(StopPoint{0, SmartPtr<Color>(new RGBColor(255, 0, 0))});
    stops.push_back(StopPoint{1, SmartPtr<Color>(new RGBColor(0, 0, 255))});
    document->setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 50, 60, 80, stops)));
    document->drawRectangle(5, 50, 50, 30, 0, 0);
    // What is drawn on this context becomes the pattern's cell, so the ellipse is drawn before the
    // brush that uses the cell fills a rectangle.
    const SmartPtr<IOutputContext> cell = document->createPatternOutputContext(6, 6);
    cell->setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 128, 0))));
    cell->drawEllipse(3, 3, 2, 2);
    document->setFill(SmartPtr<Brush>(new PatternBrush(cell)));
    document->drawRectangle(60, 50, 25, 30, 0, 0);
    // Twelve samples: 2 by 2 pixels with three RGB components each.
    const std::vector<uint8_t> samples{0, 255, 128, 64, 200, 30, 90, 10, 250, 1, 2, 3};
    document->drawImage(SmartPtr<Image>(new RasterImage(2, 2, ColorSpace::rgb(), samples, {}, Core::String("seed"))),
                        90, 50, 0, 0, 0);
    document->endPage();
    document->endDocument();
    // Read only after endPage and endDocument, so that whatever they write is part of the seed.
    return std::string(output->data().begin(), output->data().end());
}

} // namespace

// Arguments: the corpus folder (fuzz/corpus) and a folder for the PostScript documents.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvps-fuzz-seeds CORPUS-FOLDER POSTSCRIPT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    const std::filesystem::path documents = argv[2];

    const std::string trueType = subsetOf(dejaVuSans, u"AVa \u00e9");
    const std::string trueTypeLarger = subsetOf(dejaVuSans, u"Hello, world \u0416\u05e9\u20ac");
    const std::string openType = subsetOf(nimbusSans, u"AVa");
    const std::string bareCff = tableOf(openType, "CFF ");
    const std::string type1 = readFile(standardSymbols);

    writeFile(corpus / "truetype-type42" / "dejavu-four-glyphs", trueType);
    writeFile(corpus / "truetype-type42" / "dejavu-twelve-glyphs", trueTypeLarger);
    writeFile(corpus / "opentype-cff" / "nimbus-three-glyphs", openType);
    writeFile(corpus / "opentype-cff" / "bare-cff", bareCff);
    // A TrueType font for the CFF target exercises its table directory check; the target then
    // returns early because the program is not CFF.
    writeFile(corpus / "opentype-cff" / "truetype-directory", trueType);
    writeType1Seeds(corpus / "type1-font");
    writeEmbeddedSeed(corpus / "embedded-font", "truetype-level2", 0, trueType);
    // 7 is 1 + 2 + 4, so it includes the bits that the next two seeds set one at a time.
    writeEmbeddedSeed(corpus / "embedded-font", "truetype-two-byte-level3", 7, trueType);
    writeEmbeddedSeed(corpus / "embedded-font", "opentype-level3", 1, openType);
    writeEmbeddedSeed(corpus / "embedded-font", "bare-cff-two-byte", 2, bareCff);
    // Carries the complete font file, unlike the shortened seeds of writeType1Seeds.
    writeEmbeddedSeed(corpus / "embedded-font", "type1-stroked", 8, type1);
    writeFile(documents / "level2.ps", seedDocument(2));
    writeFile(documents / "level3.ps", seedDocument(3));
    return 0;
}
