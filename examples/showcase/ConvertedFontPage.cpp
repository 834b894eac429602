// The converted-fonts page: system OpenType CFF fonts (name-keyed Nimbus Sans as Type 1, CID-keyed
// Noto Sans CJK as a CIDFont) and TrueType programs handed over as the source document's own,
// one-byte (Type 42) and two-byte (a composite or CID font), all drawn from text.

#include "ShowcasePages.h"

#include "fonts/FontProgram.h"

#include <fstream>
#include <iterator>

using namespace Drawing;

namespace Showcase {

namespace {

SmartPtr<Font> font(const char* family, float size)
{
    return SmartPtr<Font>(new Font(Core::String(family), false, false, size));
}

SmartPtr<Brush> solid(Color* color)
{
    return SmartPtr<Brush>(new SolidColorBrush(color));
}

void line(PS::PSDocument& document, const char* family, float size, const Core::String& text, float y)
{
    document.setFont(font(family, size));
    document.drawText(text, text.length(), 40, y, 0, false);
}

// The renderer hands over a program that came with its source document; here it is a file.
void handOver(PS::PSDocument& document, const char* path, const char* family, bool twoByteGlyphCodes)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty())
        document.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(bytes)), Core::String(family),
                                                       false, false, twoByteGlyphCodes);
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
}

} // namespace Showcase
