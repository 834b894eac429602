// A font program that came with a source document (TrueType, OpenType, bare CFF, Type 1, handed
// over for one- or two-byte glyph codes) drawn as glyph runs and as text at both language levels:
// the hand-over and each drawing call either work or are refused with a core exception, and the
// document ends whole, every page with balanced save levels and no NaN.
#include "FuzzInput.h"
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "kvps.h"
#include "support/RandomDrawing.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// The glyph ids and origins of a run the input chooses.
void drawGlyphRun(PSDocument& document, const uint8_t* data, size_t size, int glyphCount)
{
    std::vector<uint32_t> glyphs;
    std::vector<PointF> origins;
    for (size_t i = 0; i < size && i < 8; ++i) {
        glyphs.push_back(static_cast<uint32_t>(data[i] % (glyphCount + 2)));
        origins.push_back(PointF(10.0f + 9 * static_cast<float>(i), i % 3 ? 50.0f : 40.0f));
    }
    document.drawGlyphs(glyphs, origins);
}

// The output less the clear text of a Type 1 program: that text is the font's own, copied as
// it is, and a damaged font may hold a token "nan" of its own there.
std::string withoutType1Text(std::string bytes)
{
    for (size_t begin = bytes.find("%%BeginFont:"); begin != std::string::npos; begin = bytes.find("%%BeginFont:")) {
        const size_t end = bytes.find("%%EndFont\n", begin);
        bytes.erase(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    return bytes;
}

} // namespace

// Input: the first byte chooses the level, the glyph codes and the fill; the rest is the program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    const Core::ByteArray program = kvpsFuzz::bytesOf(data + 1, size - 1);
    PSSettings settings;
    settings.languageLevel = options & 1 ? 3 : 2;
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), settings));
    document->startPage(SizeF(100, 100));
    try {
        const SmartPtr<Fonts::FontProgram> handedOver = document->getResourceManager()->addEmbeddedFont(
            program, Core::String("Fuzzed"), false, false, (options & 2) != 0);
        document->setFont(SmartPtr<Font>(new Font(Core::String("Fuzzed"), false, false, 12)));
        if (options & 4)
            document->setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(200, 0, 0))));
        if (options & 8)
            document->setStroke(SmartPtr<Stroke>(new Stroke));
        drawGlyphRun(*document, data, size, handedOver->getGlyphCount());
        const Core::String text("AVa \xc3\xa9");
        document->drawText(text, text.length(), 10, 80, 0, false);
    } catch (const Core::Exception&) {}
    document->endPage();
    document->endDocument();
    const auto& written = output->data();
    const std::string bytes(written.begin(), written.end());
    if (kvpsTest::RandomDrawing::hasNonFiniteNumber(withoutType1Text(bytes)))
        kvpsFuzz::fail("a non-finite number reached the output");
    const std::vector<std::string> pages = kvpsTest::RandomDrawing::pageScripts(bytes);
    if (pages.size() != 1 || !kvpsTest::RandomDrawing::balancedSaves(pages.front()))
        kvpsFuzz::fail("the page is missing or its save levels do not balance");
    return 0;
}
