/*
 * Turns font bytes into a font program that answers glyph, kerning, position and subset queries.
 * load converts and checks the bytes, opens the face and reads its metrics; the constructor then
 * keeps the flags, advances and character map and, for sfnt fonts, a HarfBuzz shaper over the same
 * bytes. Later calls work from these kept values where they can. Those that go back to FreeType
 * hold the face's guard, and the kerning cache has a mutex of its own. Without a shaper, text gets
 * its nominal glyphs and subsetting is left to the base class.
 */
#include "fonts/FreeTypeFontProgram.h"

#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/Utilities.h"
#include "fonts/FreeTypeOutline.h"
#include "fonts/HarfBuzzSubset.h"
#include "fonts/SfntDirectory.h"
#include "fonts/Type1Segments.h"

#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H
#include FT_FONT_FORMATS_H
#include FT_ADVANCES_H

#include <cstring>

namespace Drawing::Fonts {

namespace {

// FreeType's format names are matched exactly. A null or different name raises, and since the
// constructor calls this, no program exists with a type outside these three.
FontType fontTypeOf(FT_Face face)
{
    const char* format = FT_Get_Font_Format(face);
    if (format != nullptr) {
        if (std::strcmp(format, "TrueType") == 0)
            return FontType::TrueType;
        if (std::strcmp(format, "CFF") == 0)
            return FontType::CFF;
        if (std::strcmp(format, "Type 1") == 0)
            return FontType::Type1;
    }
    Core::raise(Core::InvalidArgumentException(Core::String("unsupported font format: ")
                                               + Core::String(format != nullptr ? format : "unknown")),
                __FILE__, __LINE__);
}

FontMetrics metricsOf(FT_Face face)
{
    FontMetrics metrics;
    // A face that reports no em size gets 1000, so unitsPerEm is never 0.
    metrics.unitsPerEm = face->units_per_EM != 0 ? face->units_per_EM : 1000;
    const char* name = FT_Get_Postscript_Name(face);
    // Both names can be null, and a string must not be built from a null pointer, hence the chain
    // down to an empty name.
    metrics.postScriptName = name != nullptr ? name : (face->family_name != nullptr ? face->family_name : "");
    metrics.ascent = static_cast<float>(face->ascender);
    metrics.descent = static_cast<float>(face->descender);
    // The face gives two corners, passed on as one corner with a width and height: xMin -100 and
    // xMax 900 become x -100 and width 1000.
    metrics.boundingBox = RectF(static_cast<float>(face->bbox.xMin), static_cast<float>(face->bbox.yMin),
                                static_cast<float>(face->bbox.xMax - face->bbox.xMin),
                                static_cast<float>(face->bbox.yMax - face->bbox.yMin));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // sCapHeight exists only from version 2 of the OS/2 table on, and FreeType uses version 0xFFFF
    // for a missing table. Otherwise capHeight keeps its default.
    if (os2 != nullptr && os2->version >= 2 && os2->version != 0xFFFF)
        metrics.capHeight = os2->sCapHeight;
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    PS_FontInfoRec type1Info;
    // The post table stores the angle in 16.16 fixed point: -786432 / 65536 is -12 degrees.
    if (post != nullptr)
        metrics.italicAngle = static_cast<float>(post->italicAngle) / 65536.0f;
    else if (FT_Get_PS_Font_Info(face, &type1Info) == 0)
        metrics.italicAngle = static_cast<float>(type1Info.italic_angle);
    return metrics;
}

// Serif from the PANOSE serif style (2 to 10 are serif kinds, 11 and up sans) or, without
// PANOSE, from the IBM family class (1 to 5 and 7 are serif classes).
bool isSerif(const TT_OS2& os2)
{
    const int familyKind = os2.panose[0];
    const int serifStyle = os2.panose[1];
    // Serif styles 0 and 1 say nothing definite about serifs, so they fall through to the family
    // class, as does a family kind other than 2.
    if (familyKind == 2 && serifStyle >= 2)
        return serifStyle <= 10;
    // The class is the high byte and the subclass the low one: 0x0502 gives class 5, a serif
    // class, while 0x0801 gives 8, which is not.
    const int familyClass = os2.sFamilyClass >> 8;
    return (familyClass >= 1 && familyClass <= 5) || familyClass == 7;
}

int flagsOf(FT_Face face)
{
    int flags = 0;
    if (FT_IS_FIXED_WIDTH(face))
        flags |= FontFlagFixedPitch;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        flags |= FontFlagItalic;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        flags |= FontFlagForceBold;
    // FreeType returns null for a font without this table, such as a Type 1 font, and the serif
    // flag then stays off.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && isSerif(*os2))
        flags |= FontFlagSerif;
    return flags;
}

// fsType: bit 1 alone among the usage bits is "restricted licence"; bit 9 allows bitmaps only.
// Older fonts set several usage bits, and then the least restrictive one counts.
bool mayEmbed(FT_Face face)
{
    if (!FT_IS_SFNT(face))
        return true;
    const FT_UShort fsType = FT_Get_FSType_Flags(face);
    // Comparing the whole usage nibble lets a less restrictive bit win: 0x0002 is refused, but
    // 0x0006 (restricted and preview) is not equal to 2 and passes. 0x0200 fails the second test
    // whatever the usage bits are.
    return (fsType & 0x000F) != FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING
           && (fsType & FT_FSTYPE_BITMAP_EMBEDDING_ONLY) == 0;
}

std::u16string utf16Of(char32_t character)
{
    if (character < 0x10000)
        return std::u16string(1, static_cast<char16_t>(character));
    // Above the basic plane the character becomes a surrogate pair: U+1D11E leaves 0xD11E, whose
    // upper bits 0x34 give 0xD834 and whose low ten bits 0x11E give 0xDD1E.
    const char32_t value = character - 0x10000;
    return {static_cast<char16_t>(0xD800 + (value >> 10)), static_cast<char16_t>(0xDC00 + (value & 0x3FF))};
}

// A pair is measured as kerning alone would set it: no ligature or contextual substitution.
const std::vector<hb_feature_t>& pairFeatures()
{
    // Built once, on first use; C++ makes the initialisation of a local static thread-safe, and
    // the list is constant afterwards.
    static const std::vector<hb_feature_t> features = [] {
        std::vector<hb_feature_t> list;
        for (const char* setting : {"-liga", "-clig", "-dlig", "-calt", "-rlig"}) {
            hb_feature_t feature;
            // A length of -1 means the setting ends at its null character. A setting HarfBuzz
            // cannot parse is left out.
            if (hb_feature_from_string(setting, -1, &feature))
                list.push_back(feature);
        }
        return list;
    }();
    return features;
}

// A handed-over program's data digest, and whether its glyphs are addressed by two-byte codes,
// which makes a resource of another kind.
std::string contentKeyOf(const Core::ByteArray& bytes, const FreeTypeFontProgram::Origin& origin)
{
    if (!origin.embedded)
        return {};
    Core::MD5MessageDigest digest;
    // These are the bytes the face holds, so for a converted Type 1 font the digest covers the
    // segmented form, not the data passed to load.
    digest.update(bytes);
    return Core::Encoder::encodeBase64(digest.digest()).toUTF8() + (origin.twoByteGlyphCodes ? "+2" : "+1");
}

} // namespace

SmartPtr<FreeTypeFontProgram> FreeTypeFontProgram::load(Core::ByteArray bytes, const Origin& origin)
{
    // The conversion has to come first: the face, the content key and getFontData all use the
    // bytes as they stand after it.
    if (Type1Segments::isType1(bytes))
        bytes = Type1Segments::toSegmentedBinary(bytes);
    // FreeType reads a face whose tables run past the data; the writers, which copy tables through
    // the directory, cannot, and would refuse it only once text is drawn.
    if (SfntDirectory::isSfnt(bytes.view()) && !SfntDirectory::read(bytes.view(), origin.faceIndex))
        Core::raise(Core::InvalidArgumentException("a font whose table directory reaches past its data"), __FILE__,
                    __LINE__);
    auto face = std::make_unique<FreeTypeFace>(std::make_shared<const Core::ByteArray>(std::move(bytes)),
                                               origin.faceIndex, origin.metricsFile);
    // Read in a statement of its own because the next one moves face away, and the order in which
    // call arguments are evaluated is not fixed.
    FontMetrics metrics = metricsOf(face->get());
    return SmartPtr<FreeTypeFontProgram>(new FreeTypeFontProgram(std::move(metrics), std::move(face), origin));
}

FreeTypeFontProgram::FreeTypeFontProgram(FontMetrics metrics, std::unique_ptr<FreeTypeFace> fontFace, Origin from)
    : FontProgram(std::move(metrics)), face(std::move(fontFace)), origin(std::move(from))
{
    // The guard is not taken here, since no other thread can reach the face until construction is
    // over.
    FT_Face ft = face->get();
    contentKey = contentKeyOf(*face->getBytes(), origin);
    fontType = fontTypeOf(ft);
    embeddable = mayEmbed(ft);
    flags = flagsOf(ft);
    kernTable = FT_HAS_KERNING(ft);
    const auto glyphCount = static_cast<size_t>(ft->num_glyphs);
    // With FT_LOAD_NO_SCALE the advances arrive as whole font units rather than 16.16 values.
    // Either branch leaves one entry per glyph, zeros on failure, because getGlyphCount and the
    // range check in getGlyphAdvance rely on the size of advances.
    std::vector<FT_Fixed> unscaled(glyphCount);
    if (glyphCount > 0
        && FT_Get_Advances(ft, 0, static_cast<FT_UInt>(glyphCount), FT_LOAD_NO_SCALE, unscaled.data()) == 0)
        advances.assign(unscaled.begin(), unscaled.end());
    else
        advances.assign(glyphCount, 0.0f);
    characters = CharacterMap::fromFace(ft);
    if (FT_IS_SFNT(ft))
        shaper.emplace(face->getBytes(), origin.faceIndex);
}

float FreeTypeFontProgram::getGlyphAdvance(int glyph) const
{
    // The sign is tested before the cast, which would turn a negative id into a huge index.
    if (glyph < 0 || static_cast<size_t>(glyph) >= advances.size())
        return 0;
    return advances[static_cast<size_t>(glyph)];
}

std::string FreeTypeFontProgram::getGlyphName(int glyph) const
{
    const std::lock_guard lock(face->guard());
    FT_Face ft = face->get();
    if (glyph < 0 || glyph >= ft->num_glyphs || !FT_HAS_GLYPH_NAMES(ft))
        return {};
    // FreeType cuts a longer name to fit the buffer and ends it with a null character.
    char name[128] = {};
    if (FT_Get_Glyph_Name(ft, static_cast<FT_UInt>(glyph), name, sizeof name) != 0)
        return {};
    return name;
}

int FreeTypeFontProgram::getGlyphIdByName(const std::string& name) const
{
    const std::lock_guard lock(face->guard());
    FT_Face ft = face->get();
    if (!FT_HAS_GLYPH_NAMES(ft))
        return NoGlyph;
    const FT_UInt glyph = FT_Get_Name_Index(ft, name.c_str());
    // 0 is also the answer for a name the font lacks: only .notdef's own name means glyph 0.
    if (glyph != 0)
        return static_cast<int>(glyph);
    char first[128] = {};
    // Asking for ".notdef" in a font whose glyph 0 has that name gives 0; an unknown name also got
    // index 0 above but differs from glyph 0's name, so it gives NoGlyph.
    return FT_Get_Glyph_Name(ft, 0, first, sizeof first) == 0 && name == first ? 0 : NoGlyph;
}

SmartPtr<Path> FreeTypeFontProgram::getGlyphOutline(int glyph) const
{
    // glyphOutlineOf takes the face's guard itself. Locking it here too would deadlock, as
    // std::mutex is not recursive.
    return glyphOutlineOf(*face, glyph);
}

SmartPtr<Core::RefVector<int>> FreeTypeFontProgram::getGlyphIds(const Core::String& run, bool shaped) const
{
    if (!shaped || !shaper)
        return characters.glyphIdsOf(run);
    auto glyphs = Core::make<Core::RefVector<int>>();
    // The result can differ in length from the run, for instance when a ligature replaces two
    // characters.
    for (const HarfBuzzShaper::Glyph& glyph : shaper->shape(run))
        glyphs->push_back(glyph.glyph);
    return glyphs;
}

KerningValue FreeTypeFontProgram::getKerning(int first, int second, bool secondIsMark) const
{
    if (secondIsMark || first < 0 || second < 0)
        return {};
    // Fonts with neither source leave here without touching a lock.
    if (!kernTable && !(shaper && shaper->hasPositioning()))
        return {};
    // Each pair is found once per program: text asks for every pair of neighbours, and both
    // sources cost far more than a look-up (FreeType searches its table, GPOS is shaped).
    {
        const std::lock_guard lock(kerningMutex);
        if (const KerningValue* found = kerningPairs.find(first, second))
            return *found;
    }
    // Computed with kerningMutex released, so a slow look-up does not block other pairs and the
    // face's guard is never taken inside it. Two threads may work out the same pair, with equal
    // results. A font with a kern table never consults GPOS, even for pairs the table lacks.
    const KerningValue result = kernTable ? tableKerning(first, second) : shapedKerning(first, second);
    const std::lock_guard lock(kerningMutex);
    kerningPairs.insert(first, second, result);
    return result;
}

KerningValue FreeTypeFontProgram::tableKerning(int first, int second) const
{
    const std::lock_guard lock(face->guard());
    FT_Vector kerning{0, 0};
    if (FT_Get_Kerning(face->get(), static_cast<FT_UInt>(first), static_cast<FT_UInt>(second), FT_KERNING_UNSCALED,
                       &kerning)
            != 0
        || kerning.x == 0)
        return {};
    // FreeType's negative x moves the pair closer, while KerningValue counts tightening as
    // positive: -80 becomes 80.
    return {true, static_cast<float>(-kerning.x)};
}

// GPOS has no pair look-up by glyph ids, so shape the two characters and see how far the
// first glyph's advance moved.
KerningValue FreeTypeFontProgram::shapedKerning(int first, int second) const
{
    const char32_t a = characters.characterOf(first);
    const char32_t b = characters.characterOf(second);
    // A glyph without a character of its own, such as one reached only by substitution, cannot be
    // written as text to shape.
    if (a == 0 || b == 0)
        return {};
    const auto glyphs = shaper->shape(Core::String(utf16Of(a) + utf16Of(b)), pairFeatures());
    // If shaping still changed, merged or added glyphs, the distances would belong to some other
    // pair.
    if (glyphs.size() != 2 || glyphs[0].glyph != first || glyphs[1].glyph != second)
        return {};
    // Both ways of closing the gap count: a nominal advance of 600 shaped to 550, with the second
    // glyph offset by -20, gives 600 - 550 + 20 = 70.
    const float tightening = getGlyphAdvance(first) - glyphs[0].xAdvance - glyphs[1].xOffset;
    if (tightening == 0)
        return {};
    return {true, tightening};
}

SmartPtr<Core::RefVector<GlyphPosition>>
FreeTypeFontProgram::getGlyphPositions(const Core::String& run, SmartPtr<Core::RefVector<int>> glyphs) const
{
    // Without a shaper the caller's glyphs stay as they are, and each gets a default position.
    if (!shaper)
        return Core::make<Core::RefVector<GlyphPosition>>(glyphs->size(), GlyphPosition{});
    const auto shaped = shaper->shape(run);
    // The caller's list is replaced by the shaped glyphs, so that ids and positions match index by
    // index.
    glyphs->clear();
    auto positions = Core::make<Core::RefVector<GlyphPosition>>();
    positions->reserve(shaped.size());
    for (const HarfBuzzShaper::Glyph& glyph : shaped) {
        glyphs->push_back(glyph.glyph);
        // The first field is false for a glyph that does not advance, such as a typical combining
        // mark.
        positions->push_back({glyph.xAdvance != 0, glyph.xOffset, glyph.yOffset});
    }
    return positions;
}

std::optional<std::string_view> FreeTypeFontProgram::fontDataInPlace() const
{
    // The view points into the face's shared bytes and is valid only while something still owns
    // them.
    const std::string_view bytes = face->getBytes()->view();
    if (SfntDirectory::isCollection(bytes))
        return std::nullopt;
    return bytes;
}

Core::ByteArray FreeTypeFontProgram::getFontData() const
{
    const Core::ByteArray& bytes = *face->getBytes();
    if (!SfntDirectory::isCollection(bytes.view()))
        return bytes;
    // The converters read a font from its start: a collection's own header would hide the face.
    const std::optional<SfntDirectory> directory = SfntDirectory::read(bytes.view(), origin.faceIndex);
    if (!directory)
        Core::raise(Core::InvalidArgumentException("the font collection's directory reaches past its data"), __FILE__,
                    __LINE__);
    return Core::ByteArray(std::string_view(directory->standalone(bytes.view())));
}

Core::ByteArray FreeTypeFontProgram::subset(const std::vector<int>& glyphs) const
{
    if (fontType == FontType::Type1 || !shaper)
        return FontProgram::subset(glyphs);
    // The shaper's face was created with origin.faceIndex, so a collection needs no unpacking
    // before it is subset.
    return HarfBuzzSubset::keepingGlyphIds(shaper->getFace(), glyphs);
}

FontProgram::RenumberedSubset FreeTypeFontProgram::subsetRenumbered(const std::vector<int>& glyphs) const
{
    if (fontType == FontType::Type1 || !shaper)
        return FontProgram::subsetRenumbered(glyphs);
    return HarfBuzzSubset::renumbering(shaper->getFace(), glyphs);
}

} // namespace Drawing::Fonts
