// The sfnt table directory (every face of a collection) and the CFF font resource: a directory
// that reads comes out as a standalone font that reads back with the same tables; a CFF program
// FreeType takes is written for one- and two-byte text at both language levels or refused with
// a core exception.
#include "FuzzInput.h"
#include "FuzzOracle.h"
#include "QuietLog.h"
#include "core/Exception.h"
#include "drawing/Font.h"
#include "fonts/FreeTypeFontProgram.h"
#include "fonts/PSCFFFontResource.h"
#include "fonts/SfntDirectory.h"

#include <cstdint>
#include <string>

using namespace Drawing;

namespace {

void checkDirectory(std::string_view data, int face)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(data, face);
    if (!directory)
        return;
    const std::string standalone = directory->standalone(data);
    const std::optional<Fonts::SfntDirectory> again = Fonts::SfntDirectory::read(standalone);
    if (!again || again->getTables().size() != directory->getTables().size())
        kvpsFuzz::fail("a face's standalone font does not read back with its tables");
}

void writeResource(const SmartPtr<Fonts::FontProgram>& program, int level, const uint8_t* data, size_t size)
{
    const SmartPtr<Font> font(new Font(Core::String("Fuzzed"), false, false, 12));
    try {
        const SmartPtr<PS::PSCFFFontResource> resource(
            new PS::PSCFFFontResource(font, program, Core::String("Fuzzed"), false, level));
        std::vector<int> glyphs;
        for (size_t i = 0; i < size && i < 6; ++i)
            glyphs.push_back(data[i] % (program->getGlyphCount() + 2) - 1);
        resource->addGlyphs(glyphs);
        if (resource->resourceText().empty())
            kvpsFuzz::fail("a CFF resource wrote nothing");
    } catch (const Core::Exception&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = kvpsFuzz::textOf(data, size);
    for (int face = 0; face < 3; ++face)
        checkDirectory(text, face);

    for (const bool twoByte : {false, true}) {
        SmartPtr<Fonts::FreeTypeFontProgram> program;
        try {
            program = Fonts::FreeTypeFontProgram::load(kvpsFuzz::bytesOf(data, size), {0, "", true, twoByte});
        } catch (const Core::Exception&) {
            return 0;
        }
        if (program->getFontType() != Fonts::FontType::CFF)
            return 0;
        for (const int level : {2, 3})
            writeResource(SmartPtr<Fonts::FontProgram>(program), level, data, size);
    }
    return 0;
}
