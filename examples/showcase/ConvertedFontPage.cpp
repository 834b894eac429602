// The converted-fonts page: system OpenType CFF fonts (name-keyed Nimbus Sans as Type 1, CID-keyed
// Noto Sans CJK as a CIDFont) and TrueType programs handed over as the source document's own,
// one-byte (Type 42) and two-byte (a composite or CID font), drawn from text; then handed-over
// TrueType and bare CFF programs drawn by glyph id, as a document renderer draws them.

#include "ShowcasePages.h"

#include "fonts/FontProgram.h"
#include "fonts/SfntDirectory.h"

#include <vector>

using namespace Drawing;

namespace Showcase {

namespace {

void line(PS::PSDocument& document, const char* family, float size, const Core::String& text, float y)
{
    document.setFont(font(family, size));
    document.drawText(text, text.length(), 40, y, 0, false);
}

// The renderer hands over a program that came with its source document; here it is a file.
void handOver(PS::PSDocument& document, const char* path, const char* family, bool twoByteGlyphCodes)
{
    const Core::ByteArray bytes = fileBytes(path);
    if (!bytes.empty())
        document.getResourceManager()->addEmbeddedFont(bytes, Core::String(family), false, false, twoByteGlyphCodes);
}

// The system program of the family cut down to the glyphs of `text` under their own ids, as a
// document carries a subset.
Core::ByteArray subsetFor(const SmartPtr<Fonts::FontProgram>& program, const Core::String& text)
{
    const SmartPtr<Core::RefVector<int>> ids = program->getGlyphIds(text, false);
    return program->subset(std::vector<int>(ids->begin(), ids->end()));
}

// A TrueType program without character map, as some documents carry: the table's tag renamed.
Core::ByteArray withoutCharacterMap(Core::ByteArray font)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font.view());
    const std::vector<Fonts::SfntTable>& tables = directory->getTables();
    constexpr uint32_t cmapTag = 0x636D6170;
    for (size_t i = 0; i < tables.size(); ++i) {
        // Record i of the directory, after its 12-byte header.
        if (tables[i].tag == cmapTag)
            font[12 + 16 * i] = 'x';
    }
    return font;
}

// The CFF table alone, as a document's FontFile3 carries a CFF program.
Core::ByteArray bareCff(const Core::ByteArray& openType)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(openType.view());
    const Fonts::SfntTable* table = directory->findIgnoringCase("CFF ");
    return Core::ByteArray(openType.ptr() + table->offset, table->length);
}

// The glyphs of `text` in `system` (the handed-over program keeps their ids, but may have no
// character map to find them by) drawn by id from the program handed over for `family`, each a
// little further on than its advance and the line on a slant.
void glyphIdLine(PS::PSDocument& document, const char* family, const Fonts::FontProgram& system,
                 const Core::String& text, float y)
{
    constexpr float size = 22;
    const SmartPtr<Font> handed = font(family, size);
    const SmartPtr<Fonts::FontProgram> program = document.getResourceManager()->getFont(handed);
    const float scale = size / static_cast<float>(program->getMetrics().unitsPerEm);
    const SmartPtr<Core::RefVector<int>> ids = system.getGlyphIds(text, false);
    std::vector<uint32_t> glyphs;
    std::vector<PointF> origins;
    float pen = 40;
    for (size_t i = 0; i < ids->size(); ++i) {
        const int glyph = (*ids)[i];
        glyphs.push_back(static_cast<uint32_t>(glyph));
        origins.push_back(PointF(pen, y - 0.8f * static_cast<float>(i)));
        pen += program->getGlyphAdvance(glyph) * scale + 2.25f;
    }
    document.setFont(handed);
    document.drawGlyphs(glyphs, origins);
}

// Handed-over TrueType and bare CFF programs by glyph id: one-byte, two-byte without a character
// map, one-byte CFF with glyph names, and a CID-keyed CFF, which has no names.
void glyphIdLines(PS::PSDocument& document)
{
    const SmartPtr<ResourceManager> manager = document.getResourceManager();
    const SmartPtr<Fonts::FontProgram> serif = manager->getFont(font("DejaVu Serif", 12));
    const SmartPtr<Fonts::FontProgram> nimbus = manager->getFont(font("Nimbus Sans", 12));
    const SmartPtr<Fonts::FontProgram> cjk = manager->getFont(font("Noto Sans CJK SC", 12));
    const Core::String serifText(u"By id: \u00e9\u00e8 \u03a9\u0416 fig");
    const Core::String latinText(u"By id: \u00c5ngstr\u00f6m \u0416\u03a9");
    // Kana: their glyph ids are low, so that a subset under the same ids stays small.
    const Core::String cjkText(u"\u3072\u3089\u304c\u306a \u30ab\u30bf\u30ab\u30ca");
    manager->addEmbeddedFont(withoutCharacterMap(subsetFor(serif, serifText)), "Handed No Cmap", false, false, true);
    manager->addEmbeddedFont(bareCff(subsetFor(nimbus, latinText)), "Handed CFF", false, false, false);
    manager->addEmbeddedFont(bareCff(subsetFor(cjk, cjkText)), "Handed CID CFF", false, false, true);

    const struct {
        const char* caption;
        const char* family;
        const Fonts::FontProgram& system;
        const Core::String& text;
        Color* colour;
    } lines[] = {
        {"By glyph id: the TrueType program above, one-byte codes:", "Handed One Byte", *serif, serifText,
         new RGBColor(20, 60, 150)},
        {"A TrueType subset without character map, two-byte codes:", "Handed No Cmap", *serif, serifText,
         new RGBColor(20, 120, 60)},
        {"A bare CFF program (a subset of Nimbus Sans), one-byte codes by glyph name:", "Handed CFF", *nimbus,
         latinText, new RGBColor(120, 40, 140)},
        {"A bare CID-keyed CFF program (a subset of Noto Sans CJK), no glyph names, two-byte codes:", "Handed CID CFF",
         *cjk, cjkText, new RGBColor(150, 20, 30)},
    };
    float y = 430;
    for (const auto& entry : lines) {
        document.setFill(solid(new GrayScaleColor(110)));
        line(document, "Nimbus Sans", 9, entry.caption, y);
        document.setFill(solid(entry.colour));
        glyphIdLine(document, entry.family, entry.system, entry.text, y + 32);
        y += 70;
    }
}

} // namespace

void drawConvertedFontPage(PS::PSDocument& document)
{
    constexpr const char* trueTypeFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    handOver(document, trueTypeFile, "Handed One Byte", false);
    handOver(document, trueTypeFile, "Handed Two Bytes", true);
    document.setTransform(Matrix());
    document.setStroke(nullptr);
    document.setFill(solid(new GrayScaleColor(110)));
    line(document, "Nimbus Sans", 9, "OpenType CFF from the system, written as Type 1 fonts of the glyphs used:", 50);
    document.setFill(solid(new GrayScaleColor(0)));
    line(document, "Nimbus Sans", 30, u"Nimbus Sans \u00c5ngstr\u00f6m fi \u0416\u03a9", 90);
    line(document, "Nimbus Sans", 14, "The quick brown fox jumps over the lazy dog. 0123456789", 115);

    document.setFill(solid(new GrayScaleColor(110)));
    line(document, "Nimbus Sans", 9,
         "CID-keyed CFF in a collection (Noto Sans CJK), cut down to the glyphs used:", 160);
    document.setFill(solid(new RGBColor(150, 20, 30)));
    line(document, "Noto Sans CJK SC", 30, u"\u6f22\u5b57\u3068\u4eee\u540d \u4e2d\u6587\u5b57\u4f53", 200);
    line(document, "Noto Sans CJK SC", 14, u"\u3053\u3093\u306b\u3061\u306f\u4e16\u754c \ud55c\uad6d\uc5b4", 225);

    document.setFill(solid(new GrayScaleColor(110)));
    line(document, "Nimbus Sans", 9,
         "A TrueType program handed over with the document, one-byte codes (Type 42):", 270);
    document.setFill(solid(new RGBColor(20, 60, 150)));
    line(document, "Handed One Byte", 26, u"Handed over \u00e9\u00e8 \u03a9\u0416", 305);
    document.setFill(solid(new GrayScaleColor(110)));
    line(document, "Nimbus Sans", 9, "The same program with two-byte glyph codes (a CIDFont at level 3):", 350);
    document.setFill(solid(new RGBColor(20, 120, 60)));
    line(document, "Handed Two Bytes", 26, u"Two-byte codes \u00e9\u00e8 \u03a9\u0416", 385);

    glyphIdLines(document);
}

} // namespace Showcase
