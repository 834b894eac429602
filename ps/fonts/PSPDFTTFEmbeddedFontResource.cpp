#include "fonts/PSPDFTTFEmbeddedFontResource.h"

#include "core/Exception.h"
#include "fonts/PSConvertedFont.h"
#include "fonts/PSFoFi.h"
#include "fonts/PSGlyphNameWalk.h"
#include "fonts/PSLocaFormat.h"

#include <algorithm>
#include <climits>
#include <set>

namespace Drawing::PS {

namespace {

constexpr const char* notdef = ".notdef";

// The converter reads the data in place, which must outlive it.
std::unique_ptr<FoFiTrueType> converterOver(Core::ByteArray& data)
{
    // The converter trusts the directory and the counts in head and maxp: they are read with
    // bounds first.
    if (data.size() > static_cast<size_t>(INT_MAX) || !PSLocaFormat::holdsItsCounts(data))
        return nullptr;
    PSGlyphNameWalk::hideWhenCostly(data);
    PSLocaFormat::settle(data);
    PSLocaFormat::clampOffsets(data);
    PSLocaFormat::fitGlyphCount(data);
    return FoFiTrueType::make(data.ptr(), static_cast<int>(data.size()));
}

} // namespace

struct PSPDFTTFEmbeddedFontResource::Cut {
    std::unique_ptr<FoFiTrueType> converter;
    // The cut program, which the converter reads in place, and the ids of its glyphs.
    Fonts::FontProgram::RenumberedSubset subset;

    // The id a glyph has in what is written: .notdef for one the cut left out.
    int writtenId(int glyph) const
    {
        if (!converter)
            return glyph;
        return std::max(subset.newIdOf(glyph), 0);
    }
};

PSPDFTTFEmbeddedFontResource::Cut PSPDFTTFEmbeddedFontResource::cutFor(const std::vector<int>& glyphs) const
{
    Cut cut;
    Fonts::FontProgram::RenumberedSubset subset = getFontProgram()->subsetRenumbered(glyphs);
    // The id map spends two bytes on every code: on every id up to the largest shown, unless the
    // codes are dense (which map to the glyphs in any case).
    const size_t mapBytes = hasDenseTwoByteCodes() ? 0 : 2 * subset.newIds.size();
    if (subset.font.size() == 0 || subset.font.size() + mapBytes >= fontData.size())
        return cut;
    cut.converter = converterOver(subset.font);
    if (cut.converter)
        cut.subset = std::move(subset);
    return cut;
}

PSPDFTTFEmbeddedFontResource::PSPDFTTFEmbeddedFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program,
                                                           Core::String familyName, bool kerning, bool level2)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning), level2(level2),
      twoByte(false)
{
    fontData = getFontProgram()->getFontData();
    converter = converterOver(fontData);
    if (!converter)
        Core::raise(Core::InvalidArgumentException("the embedded TrueType font program cannot be read"), __FILE__,
                    __LINE__);
    twoByte = getFontProgram()->is16Bit() || converter->getNumCmaps() == 0;
}

PSPDFTTFEmbeddedFontResource::~PSPDFTTFEmbeddedFontResource() = default;

std::vector<std::string> PSPDFTTFEmbeddedFontResource::namesByCode() const
{
    std::vector<std::string> names(static_cast<size_t>(maxCodes), notdef);
    std::set<std::string> taken;
    const std::vector<int>& glyphs = getGlyphsByCode();
    for (size_t code = 0; code < glyphs.size() && code < names.size(); ++code) {
        const int glyph = glyphs[code];
        std::string name = getFontProgram()->getGlyphName(glyph);
        // The converter writes names as they are, and takes .notdef for "no glyph".
        if (!PSConvertedFont::isPlainName(name) || name == notdef || taken.contains(name)) {
            name = "g" + std::to_string(glyph);
            while (taken.contains(name))
                name += '_';
        }
        taken.insert(name);
        names[code] = std::move(name);
    }
    return names;
}

// The code table and the names both come from the resource's codes: code c shows the glyph
// given c, under the name the Encoding writes for c. The program is written whole: the converter
// finds no glyph by name in a font without a cmap, which a cut font is.
std::string PSPDFTTFEmbeddedFontResource::oneByteText(const std::string& name) const
{
    std::vector<std::string> names = namesByCode();
    std::vector<char*> encoding;
    for (std::string& glyphName : names)
        encoding.push_back(glyphName.data());
    std::vector<int> glyphIds(static_cast<size_t>(maxCodes), 0);
    const std::vector<int>& glyphs = getGlyphsByCode();
    std::copy_n(glyphs.begin(), std::min(glyphs.size(), glyphIds.size()), glyphIds.begin());

    std::string text = resourceComment(name);
    PSFoFi::Output output(text);
    converter->convertToType42(name.c_str(), encoding.data(), glyphIds.data(), PSFoFi::Output::append, &output);
    text += "%%EndResource\n";
    text += PSConvertedFont::oneByteDefinition(getFontKey().toUTF8(), name, names);
    return text;
}

// Two-byte codes are the program's glyph ids, or dense codes; a cut maps each id shown to its new
// one, the map of dense codes each code to its glyph's id in what is written.
std::string PSPDFTTFEmbeddedFontResource::resourceText() const
{
    const std::string name = PSConvertedFont::programName(getFamilyName(), getFontKey());
    if (!twoByte)
        return oneByteText(name);
    const std::set<int>& shown = getTwoByteGlyphs();
    const Cut cut = cutFor(std::vector<int>(shown.begin(), shown.end()));
    std::vector<int> idMap;
    if (hasDenseTwoByteCodes()) {
        idMap.assign(getCodes().size() + 1, 0);
        for (const auto& [glyph, code] : getCodes())
            idMap[static_cast<size_t>(code) + 1] = cut.writtenId(glyph);
    } else if (cut.converter) {
        idMap.assign(cut.subset.newIds.size(), 0);
        for (const int glyph : shown)
            idMap[static_cast<size_t>(glyph)] = cut.writtenId(glyph);
    }
    int* const map = idMap.empty() ? nullptr : idMap.data();
    const int count = static_cast<int>(idMap.size());
    FoFiTrueType& written = cut.converter ? *cut.converter : *converter;
    std::string text = resourceComment(name);
    PSFoFi::Output output(text);
    if (level2) {
        // Written by the converter, read by nobody; it must not be null.
        int maxValidGlyph = 0;
        written.convertToType0(name.c_str(), map, count, false, &maxValidGlyph, PSFoFi::Output::append, &output);
    } else {
        written.convertToCIDType2(name.c_str(), map, count, false, PSFoFi::Output::append, &output);
    }
    text += "%%EndResource\n";
    text += PSConvertedFont::twoByteDefinition(getFontKey().toUTF8(), name, level2);
    return text;
}

void PSPDFTTFEmbeddedFontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    // The whole text is made first: a font that cannot be converted leaves no half resource.
    const std::string text = resourceText();
    stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Drawing::PS
