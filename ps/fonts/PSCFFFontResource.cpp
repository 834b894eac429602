#include "fonts/PSCFFFontResource.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantArray.h"
#include "fonts/PSCFFBlueZones.h"
#include "fonts/PSCFFNotdef.h"
#include "fonts/PSConvertedFont.h"
#include "fonts/PSFoFi.h"
#include "fonts/SfntDirectory.h"

#include <climits>
#include <functional>
#include <numeric>

namespace Drawing::PS {

namespace {

// Where callers of the output device find these refusals reported: part of the interface.
constexpr const char* reportedSource = "PSCFFFontResource";
constexpr int noCFFProgramLine = 68;
constexpr int unknownLevelLine = 177;

[[noreturn]] void raiseNoCFFProgram()
{
    Core::raise(Core::Exception(41002), reportedSource, noCFFProgramLine);
}

struct GooStringDeleter {
    void operator()(GooString* text) const { delete text; }
};
using GlyphName = std::unique_ptr<GooString, GooStringDeleter>;

struct GfreeDeleter {
    void operator()(int* map) const { gfree(map); }
};
using CIDMap = std::unique_ptr<int, GfreeDeleter>;

std::unique_ptr<FoFiType1C> converterOver(const Core::ByteArray& cff)
{
    if (cff.size() == 0 || cff.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    return std::unique_ptr<FoFiType1C>(FoFiType1C::make(cff.ptr(), static_cast<int>(cff.size())));
}

// The CFF program of font data: the "CFF " table of an OpenType font, the data itself for a
// bare CFF font. Told apart by the data, not by where it came from: a handed-over program may
// be either.
Core::ByteArray cffProgramOf(const Core::ByteArray& data)
{
    if (!Fonts::SfntDirectory::isSfnt(data.view()))
        return data;
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(data.view());
    const Fonts::SfntTable* table = directory ? directory->findIgnoringCase("CFF ") : nullptr;
    if (table == nullptr)
        raiseNoCFFProgram();
    return Core::ByteArray(data.ptr() + table->offset, table->length);
}

// Glyph id to CID of a CID-keyed font; empty for a name-keyed one.
std::vector<int> cidsByGlyph(const FoFiType1C& font)
{
    int count = 0;
    const CIDMap map(font.getCIDToGIDMap(&count));
    std::vector<int> cids;
    if (!map)
        return cids;
    cids.assign(static_cast<size_t>(font.getNumGlyphs()), -1);
    for (int cid = 0; cid < count; ++cid) {
        const int glyph = map.get()[cid];
        if (glyph >= 0 && glyph < font.getNumGlyphs() && cids[static_cast<size_t>(glyph)] < 0)
            cids[static_cast<size_t>(glyph)] = cid;
    }
    return cids;
}

std::string glyphNameOf(const FoFiType1C& font, int glyph)
{
    if (glyph < 0 || glyph >= font.getNumGlyphs())
        return {};
    const GlyphName name(font.getGlyphName(glyph));
    return name ? std::string(name->c_str()) : std::string();
}

// Whether the converter can write every glyph name of a name-keyed font: it writes each as
// "/name", so a name with a space, a delimiter or a control character would break the font's
// definition, and with it the whole job.
bool glyphNamesArePlain(const FoFiType1C& font)
{
    for (int glyph = 0; glyph < font.getNumGlyphs(); ++glyph) {
        if (!PSConvertedFont::isPlainName(glyphNameOf(font, glyph)))
            return false;
    }
    return true;
}

} // namespace

// A cut-down program with its converter, which reads the data in place; none for the whole font.
struct PSCFFFontResource::Program {
    Core::ByteArray data;
    std::unique_ptr<FoFiType1C> converter;
    // The new ids where the cut renumbers the glyphs (its font is not kept: `data` holds its CFF
    // table); none where it keeps their ids.
    Fonts::FontProgram::RenumberedSubset renumbering;

    // The id a glyph of the whole program has in what is written; NoGlyph for one left out.
    int writtenId(int glyph) const { return renumbering.newIds.empty() ? glyph : renumbering.newIdOf(glyph); }
};

namespace {

// Whether the cut-down font holds every glyph under its written id with its old name or CID, so
// that the codes already written and the Encoding still find them.
bool keepsGlyphs(const FoFiType1C& whole, const FoFiType1C& cut, const std::vector<int>& glyphs,
                 const std::function<int(int)>& writtenId)
{
    const std::vector<int> wholeCids = cidsByGlyph(whole);
    const std::vector<int> cutCids = cidsByGlyph(cut);
    if (wholeCids.empty() != cutCids.empty())
        return false;
    for (const int glyph : glyphs) {
        const int written = writtenId(glyph);
        if (glyph < 0 || glyph >= whole.getNumGlyphs() || written < 0 || written >= cut.getNumGlyphs())
            return false;
        if (wholeCids.empty() ? glyphNameOf(whole, glyph) != glyphNameOf(cut, written)
                              : wholeCids[static_cast<size_t>(glyph)] != cutCids[static_cast<size_t>(written)])
            return false;
    }
    return true;
}

} // namespace

PSCFFFontResource::PSCFFFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                                     bool kerning, int languageLevel, bool byteCodedCIDFont)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning), languageLevel(languageLevel),
      byteCodedCIDFont(byteCodedCIDFont && languageLevel == 3), twoByte(false), cidKeyed(false), openType(false)
{
    const Core::ByteArray data = getFontProgram()->getFontData();
    openType = Fonts::SfntDirectory::isSfnt(data.view());
    cffData = PSCFFBlueZones::withSoundBlues(cffProgramOf(data));
    converter = converterOver(cffData);
    // A program whose .notdef the converter cannot read would be written without one.
    if (!converter || !PSCFFNotdef::readable(cffData.view()))
        raiseNoCFFProgram();
    // A CID-keyed font has no glyph names for an Encoding to use; the two-byte form names glyphs by
    // index, so a font whose names the converter cannot write takes it too.
    cidKeyed = !cidsByGlyph(*converter).empty();
    twoByte = getFontProgram()->is16Bit() || cidKeyed || !glyphNamesArePlain(*converter);
}

PSCFFFontResource::~PSCFFFontResource() = default;

std::string PSCFFFontResource::programName() const
{
    // A handed-over program's own name is no name of this document's: subsets of one font share
    // it, and a print manager could take one subset's resource for another's.
    if (getFontProgram()->isEmbeddedProgram())
        return PSConvertedFont::programName(getFamilyName() + Core::String("-") + getFontKey(), getFontKey());
    const char* name = converter->getName();
    return PSConvertedFont::programName(Core::String(name != nullptr ? name : ""), getFontKey());
}

PSCFFFontResource::Program PSCFFFontResource::writtenProgram(const std::vector<int>& glyphs) const
{
    Program program;
    if (!openType || glyphs.size() >= static_cast<size_t>(converter->getNumGlyphs()))
        return program;
    // Dense codes reach their glyphs through the code map in any case: the cut renumbers, and
    // spends no index entry or charset entry on an id between the glyphs shown.
    Fonts::FontProgram::RenumberedSubset subset;
    if (twoByte && hasDenseTwoByteCodes())
        subset = getFontProgram()->subsetRenumbered(glyphs);
    else
        subset.font = getFontProgram()->subset(glyphs);
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(subset.font.view());
    const Fonts::SfntTable* table = directory ? directory->findIgnoringCase("CFF ") : nullptr;
    if (table != nullptr) {
        program.data =
            PSCFFBlueZones::withSoundBlues(Core::ByteArray(subset.font.ptr() + table->offset, table->length));
        program.converter = converterOver(program.data);
        program.renumbering.newIds = std::move(subset.newIds);
    }
    if (program.converter && program.data.size() < cffData.size()
        && keepsGlyphs(*converter, *program.converter, glyphs,
                       [&program](int glyph) { return program.writtenId(glyph); }))
        return program;
    Core::VariantArray arguments;
    arguments.add(Core::String(programName()));
    Core::Log::warning(Core::String::formatS(41007, arguments));
    return {};
}

std::string PSCFFFontResource::resourceText() const
{
    if (twoByte && languageLevel != 2 && languageLevel != 3)
        Core::raise(Core::UnreacheableCodeException("a language level other than 2 or 3"), reportedSource,
                    unknownLevelLine);
    std::vector<int> glyphs =
        twoByte ? std::vector<int>(getTwoByteGlyphs().begin(), getTwoByteGlyphs().end()) : getGlyphsByCode();
    // Codes that printable-first coding left without a glyph.
    std::erase(glyphs, Fonts::NoGlyph);
    const Program cut = writtenProgram(glyphs);
    FoFiType1C& written = cut.converter ? *cut.converter : *converter;
    return twoByte ? twoByteText(written, cut) : oneByteText(written);
}

// The CFF font as a Type 1 font under programName(), then the font key over it with the
// resource's Encoding; or, where byteCodedCIDFont, as a CIDFont whose CIDs are the codes plus one
// (CID 0 stays .notdef), under the one-byte CMap: its Type 2 charstrings stay as they are, a third
// smaller than their Type 1 conversion.
std::string PSCFFFontResource::oneByteText(FoFiType1C& written) const
{
    const std::string name = programName();
    std::string text = resourceComment(name);
    PSFoFi::Output output(text);
    if (byteCodedCIDFont) {
        std::vector<int> codeMap{0};
        for (const int glyph : getGlyphsByCode())
            codeMap.push_back(glyph);
        written.convertToCIDType0(name.c_str(), codeMap.data(), static_cast<int>(codeMap.size()),
                                  PSFoFi::Output::append, &output);
        text += "%%EndResource\n";
        text += PSConvertedFont::oneByteCIDFontDefinition(getFontKey().toUTF8(), name);
        return text;
    }
    written.convertToType1(name.c_str(), nullptr, true, PSFoFi::Output::append, &output);
    text += "%%EndResource\n";
    std::vector<std::string> names;
    for (const int glyph : getGlyphsByCode())
        names.push_back(glyphNameOf(*converter, glyph));
    text += PSConvertedFont::oneByteDefinition(getFontKey().toUTF8(), name, names);
    return text;
}

// Codes are the program's glyph ids, or dense codes. In an OpenType font the ids are glyph indices:
// an identity map over every glyph, also for a CID-keyed font, whose CIDs need not be its indices.
// The font library reads a bare CID-keyed font by CID, so there the ids are CIDs: the font's own CID
// map, cut to the CIDs the document shows (such a program is not cut down otherwise, and every CID
// the map sends to a glyph would carry an outline, most of them .notdef's). Dense codes map each
// code to its glyph in what is written, so that the CIDs count the glyphs shown.
std::string PSCFFFontResource::twoByteText(FoFiType1C& written, const Program& cut) const
{
    const std::string name = PSConvertedFont::programName(getFamilyName(), getFontKey());
    std::vector<int> codeMap;
    if (hasDenseTwoByteCodes()) {
        codeMap = denseCodeMap(written, cut);
    } else if (cidKeyed && !openType) {
        int cidCount = 0;
        const CIDMap cidMap(written.getCIDToGIDMap(&cidCount));
        const int shownCount = getTwoByteGlyphs().empty() ? 1 : std::min(cidCount, *getTwoByteGlyphs().rbegin() + 1);
        codeMap.assign(static_cast<size_t>(std::max(shownCount, 1)), -1);
        for (int cid = 0; cid < shownCount; ++cid) {
            if (cid == 0 || getTwoByteGlyphs().count(cid) != 0)
                codeMap[static_cast<size_t>(cid)] = cidMap.get()[cid];
        }
    } else {
        codeMap.resize(static_cast<size_t>(std::max(written.getNumGlyphs(), 1)));
        std::iota(codeMap.begin(), codeMap.end(), 0);
    }
    std::string text = resourceComment(name);
    PSFoFi::Output output(text);
    const bool level2 = languageLevel == 2 && !cidKeyed;
    const int count = static_cast<int>(codeMap.size());
    if (level2)
        written.convertToType0(name.c_str(), codeMap.data(), count, PSFoFi::Output::append, &output);
    else
        written.convertToCIDType0(name.c_str(), codeMap.data(), count, PSFoFi::Output::append, &output);
    text += "%%EndResource\n";
    text += PSConvertedFont::twoByteDefinition(getFontKey().toUTF8(), name, level2);
    return text;
}

// Code c + 1 shows the glyph given code c, code 0 .notdef; a glyph the written program lacks
// shows .notdef, as a code past the default form's map does.
std::vector<int> PSCFFFontResource::denseCodeMap(const FoFiType1C& written, const Program& cut) const
{
    int cidCount = 0;
    const CIDMap cidMap(cidKeyed && !openType ? written.getCIDToGIDMap(&cidCount) : nullptr);
    const auto writtenGlyph = [&](int glyph) {
        if (cidMap)
            return glyph >= 0 && glyph < cidCount ? cidMap.get()[glyph] : Fonts::NoGlyph;
        const int id = cut.writtenId(glyph);
        return id < written.getNumGlyphs() ? id : Fonts::NoGlyph;
    };
    std::vector<int> codeMap{writtenGlyph(0)};
    for (const int glyph : getGlyphsByCode()) {
        const int id = writtenGlyph(glyph);
        codeMap.push_back(id >= 0 ? id : codeMap.front());
    }
    return codeMap;
}

void PSCFFFontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    // The whole text is made first: a font that cannot be converted leaves no half resource.
    const std::string text = resourceText();
    stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Drawing::PS
