// The TrueType to Type 42 converter, on the bytes as they are and through the subsetter front end
// (a program FreeType reads, cut down to a few glyph ids): data that parses is converted
// without an exception, data that does not is refused with a core exception.
#include "FuzzInput.h"
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "core/Exception.h"
#include "fonts/FreeTypeFontProgram.h"
#include "fonts/TTFToType42.h"

#include <cstdint>
#include <set>

using namespace Drawing;

namespace {

void convert(const PS::TTFToType42& converter)
{
    if (!converter.parsedOk()) {
        try {
            converter.fontText("F1");
        } catch (const Core::Exception&) {
            return;
        }
        kvpsFuzz::fail("data that did not parse was converted");
    }
    if (converter.fontText("F1").empty())
        kvpsFuzz::fail("a parsed font gave no program");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Core::ByteArray bytes = kvpsFuzz::bytesOf(data, size);
    convert(PS::TTFToType42(bytes));

    SmartPtr<Fonts::FreeTypeFontProgram> program;
    try {
        program = Fonts::FreeTypeFontProgram::load(bytes, {0, "", true, true});
    } catch (const Core::Exception&) {
        return 0;
    }
    if (program->getFontType() != Fonts::FontType::TrueType)
        return 0;
    // A few glyph ids the input chooses, some beyond the font's count.
    std::set<int> glyphs{0};
    for (size_t i = 0; i < size && i < 4; ++i)
        glyphs.insert(data[i] % (program->getGlyphCount() + 2));
    convert(PS::TTFToType42(*program, glyphs));
    return 0;
}
