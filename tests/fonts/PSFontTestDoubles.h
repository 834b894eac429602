#pragma once

// Small stand-ins for the font library, for cases a real font cannot show: exact advances and
// kerning pairs, missing glyphs, two-byte programs, program types, font data and embedding rights.

#include "drawing/ResourceManagerImpl.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontResource.h"
#include "kvps.h"
#include "support/TestDocument.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace kvpsTest {

struct FakeFontSetup {
    std::string postScriptName = "Helvetica";
    int unitsPerEm = 1000;
    Drawing::Fonts::FontType fontType = Drawing::Fonts::FontType::Type1;
    bool canEmbed = false;
    bool twoByte = false;
    // Came with the source document.
    bool embedded = false;
    int flags = 0;
    // What getFontData gives.
    std::string fontData;
    // What getContentKey gives: set it to stand for a handed-over program.
    std::string contentKey;
    // What subsetRenumbered gives, for any glyphs.
    Drawing::Fonts::FontProgram::RenumberedSubset renumbered;
};

// Every character is its own glyph id (its UTF-16 value), except those it lacks. Glyph names
// are the character for ASCII letters and digits, "g<id>" otherwise; advances are 500 units
// unless set.
class FakeFontProgram : public Drawing::Fonts::FontProgram {
public:
    explicit FakeFontProgram(FakeFontSetup setup = {}) : FontProgram(metricsOf(setup)), setup(std::move(setup)) {}

    FakeFontProgram& lacking(char16_t character)
    {
        lacks.insert(character);
        return *this;
    }
    // The pair is tightened by `amount` font units.
    FakeFontProgram& kerning(char16_t first, char16_t second, float amount)
    {
        pairs[{first, second}] = amount;
        return *this;
    }
    FakeFontProgram& advance(char16_t character, float units)
    {
        advances[character] = units;
        return *this;
    }

    float getGlyphAdvance(int glyph) const override
    {
        const auto found = advances.find(static_cast<char16_t>(glyph));
        return found == advances.end() ? 500.0f : found->second;
    }
    std::string getGlyphName(int glyph) const override
    {
        if ((glyph >= 'A' && glyph <= 'Z') || (glyph >= 'a' && glyph <= 'z') || (glyph >= '0' && glyph <= '9'))
            return std::string(1, static_cast<char>(glyph));
        return "g" + std::to_string(glyph);
    }
    bool canEmbed() const override { return setup.canEmbed; }
    Core::ByteArray getFontData() const override { return Core::ByteArray(std::string_view(setup.fontData)); }
    Drawing::Fonts::FontType getFontType() const override { return setup.fontType; }
    SmartPtr<Core::RefVector<int>> getGlyphIds(const Core::String& run, bool) const override
    {
        SmartPtr<Core::RefVector<int>> ids(new Core::RefVector<int>);
        for (const char16_t c : run.u16())
            ids->push_back(lacks.contains(c) ? Drawing::Fonts::NoGlyph : static_cast<int>(c));
        return ids;
    }
    Drawing::Fonts::KerningValue getKerning(int first, int second, bool secondIsMark) const override
    {
        const auto found = pairs.find({static_cast<char16_t>(first), static_cast<char16_t>(second)});
        if (secondIsMark || found == pairs.end())
            return {};
        return {true, found->second};
    }
    SmartPtr<Core::RefVector<Drawing::Fonts::GlyphPosition>>
    getGlyphPositions(const Core::String&, SmartPtr<Core::RefVector<int>> glyphs) const override
    {
        return SmartPtr<Core::RefVector<Drawing::Fonts::GlyphPosition>>(
            new Core::RefVector<Drawing::Fonts::GlyphPosition>(glyphs->size()));
    }
    bool isEmbeddedProgram() const override { return setup.embedded; }
    bool is16Bit() const override { return setup.twoByte; }
    int getFontFlags() const override { return setup.flags; }
    const std::map<int, int>& getCodeToGlyphMap() const override { return codeToGlyph; }
    // Every UTF-16 value is a glyph, named as getGlyphName names it; outlines are empty.
    int getGlyphCount() const override { return 0x10000; }
    int getGlyphIdByName(const std::string& name) const override
    {
        if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
            return name[0];
        if (name.size() > 1 && name[0] == 'g' && name.find_first_not_of("0123456789", 1) == std::string::npos)
            return std::stoi(name.substr(1));
        return Drawing::Fonts::NoGlyph;
    }
    SmartPtr<Drawing::Path> getGlyphOutline(int) const override { return SmartPtr<Drawing::Path>(new Drawing::Path); }
    std::string getContentKey() const override { return setup.contentKey; }
    // The whole font data stands for any subset.
    Core::ByteArray subset(const std::vector<int>&) const override { return getFontData(); }
    RenumberedSubset subsetRenumbered(const std::vector<int>&) const override { return setup.renumbered; }

private:
    static Drawing::Fonts::FontMetrics metricsOf(const FakeFontSetup& setup)
    {
        Drawing::Fonts::FontMetrics metrics;
        metrics.unitsPerEm = setup.unitsPerEm;
        metrics.postScriptName = setup.postScriptName;
        return metrics;
    }

    FakeFontSetup setup;
    std::set<char16_t> lacks;
    std::map<std::pair<char16_t, char16_t>, float> pairs;
    std::map<char16_t, float> advances;
    std::map<int, int> codeToGlyph;
};

// Gives each family (compared as given) its program; families it does not know get `fallback`.
class FakeResourceManager : public Drawing::ResourceManager {
public:
    explicit FakeResourceManager(SmartPtr<Drawing::Fonts::FontProgram> fallback = new FakeFontProgram)
        : fallback(std::move(fallback))
    {}

    FakeResourceManager& program(const Core::String& family, SmartPtr<Drawing::Fonts::FontProgram> program,
                                 bool embedded = false)
    {
        programs[family.toUTF8()] = std::move(program);
        if (embedded)
            embeddedFamilies.insert(family.toUTF8());
        return *this;
    }

    SmartPtr<Drawing::Fonts::FontProgram> getFont(SmartPtr<Drawing::Font> font) override
    {
        const auto found = programs.find(font->getFontFamily().toUTF8());
        return found == programs.end() ? fallback : found->second;
    }
    bool hasEmbeddedFontResource(SmartPtr<Drawing::Font> font) override
    {
        return embeddedFamilies.contains(font->getFontFamily().toUTF8());
    }
    // Loads the program as the library's manager does and makes it the family's embedded one,
    // whatever the style.
    SmartPtr<Drawing::Fonts::FontProgram> addEmbeddedFont(const Core::ByteArray& bytes, const Core::String& family,
                                                          bool bold, bool italic, bool twoByteGlyphCodes) override
    {
        SmartPtr<Drawing::Fonts::FontProgram> loaded =
            loader.addEmbeddedFont(bytes, family, bold, italic, twoByteGlyphCodes);
        program(family, loaded, true);
        return loaded;
    }

private:
    Drawing::ResourceManagerImpl loader;
    SmartPtr<Drawing::Fonts::FontProgram> fallback;
    std::map<std::string, SmartPtr<Drawing::Fonts::FontProgram>> programs;
    std::set<std::string> embeddedFamilies;
};

// A document whose fonts come from a test resource manager, with its registry in reach.
class FontTestDocument : public Drawing::PS::PSDocument {
public:
    FontTestDocument(Core::IO::Stream* output, const Drawing::PS::PSSettings& settings,
                     SmartPtr<Drawing::ResourceManager> fonts)
        : PSDocument(output, settings)
    {
        resourceManager = std::move(fonts);
    }

    const Drawing::PS::PSFontResourceMap& resources() const { return registry->getFontResources(); }
    const SmartPtr<Drawing::PS::PSFontResource>& current() const { return content.getSelectedFont(); }
    // Stands in for a resource class that the registry cannot make yet.
    void useResource(SmartPtr<Drawing::PS::PSFontResource> resource) { content.setSelectedFont(std::move(resource)); }
};

// A whole document drawn on a FontTestDocument.
inline std::string fontDocumentBytes(const Drawing::PS::PSSettings& settings, SmartPtr<Drawing::ResourceManager> fonts,
                                     const std::function<void(FontTestDocument&)>& draw)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<FontTestDocument> document(new FontTestDocument(output.get(), settings, std::move(fonts)));
    draw(*document);
    document->endDocument();
    const auto& bytes = output->data();
    return std::string(bytes.begin(), bytes.end());
}

// The pieces of a text content, each as a string of its own.
inline std::vector<std::string> piecesOf(const Drawing::PS::PSTextContent& content)
{
    std::vector<std::string> pieces;
    for (size_t i = 0; i < content.pieceCount(); ++i)
        pieces.emplace_back(content.piece(i));
    return pieces;
}

inline SmartPtr<Drawing::Font> font(const char* family, float size, bool bold = false, bool italic = false)
{
    return SmartPtr<Drawing::Font>(new Drawing::Font(Core::String(family), bold, italic, size));
}

// The document of one page of 100 x 100 on which a font program, handed over for one- or
// two-byte codes, draws glyph 1 at (10, 80) at a size of 100, at the level given.
inline std::string handedOverGlyphDocument(const Core::ByteArray& program, int level, bool twoByte)
{
    Drawing::PS::PSSettings settings;
    settings.languageLevel = level;
    return fontDocumentBytes(
        settings, SmartPtr<Drawing::ResourceManager>(new Drawing::ResourceManagerImpl), [&](FontTestDocument& target) {
            target.getResourceManager()->addEmbeddedFont(program, Core::String("Handed"), false, false, twoByte);
            target.startPage(Drawing::SizeF(100, 100));
            target.setFont(font("Handed", 100));
            target.drawGlyphs({1}, {Drawing::PointF(10, 80)});
            target.endPage();
        });
}

} // namespace kvpsTest
