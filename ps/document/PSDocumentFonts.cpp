#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantArray.h"
#include "document/PSCodeLocations.h"
#include "document/PSDocument.h"
#include "fonts/FontProgram.h"
#include "fonts/PSCFFFontResource.h"
#include "fonts/PSPDFTTFEmbeddedFontResource.h"
#include "fonts/PSStandardFonts.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "fonts/PSTTFFontResource.h"
#include "fonts/PSTTFOneByteFontResource.h"
#include "fonts/PSType1FontResource.h"
#include "fonts/StandardFontNames.h"
#include "fonts/TTFToType42.h"
#include "syntax/PSLine.h"

#include <optional>
#include <string_view>

// Font selection, substitution and the document's registry of font resources.
namespace Drawing::PS {

namespace {

// The checks of a program's bytes read them where the program keeps them when it can.
bool hasFontData(const Fonts::FontProgram& program)
{
    const std::optional<std::string_view> inPlace = program.fontDataInPlace();
    return inPlace ? !inPlace->empty() : !program.getFontData().empty();
}

bool readsAsType42(const Fonts::FontProgram& program)
{
    if (const std::optional<std::string_view> inPlace = program.fontDataInPlace())
        return TTFToType42::readable(*inPlace);
    return TTFToType42::readable(program.getFontData().view());
}

} // namespace

void PSDocument::setFont(SmartPtr<Font> font)
{
    PSGraphicsState& state = *graphicsState;
    SmartPtr<Font> used = substituteFontIfNeeded(std::move(font));
    content.fontSet(used);
    // A program handed over after text of the same font was drawn serves the text that follows:
    // the font is selected anew, from the resources of the new program.
    if (used && lookedUpProgram && !content.isFontPending() && resourceManager->hasEmbeddedFontResource(used)
        && resourceManager->getFont(used).get() != lookedUpProgram.get())
        content.fontProgramChanged();
    state.setFont(std::move(used));
}

SmartPtr<Font> PSDocument::substituteFontIfNeeded(SmartPtr<Font> font)
{
    if (!font || !resourceManager->hasEmbeddedFontResource(font))
        return font;
    const SmartPtr<Fonts::FontProgram> program = resourceManager->getFont(font);
    if (program->canEmbed())
        return font;
    return substituteFor(*font, *program);
}

SmartPtr<Font> PSDocument::substituteFor(const Font& font, const Fonts::FontProgram& program)
{
    const bool bold = font.getFontWeight() == FontWeightBold;
    const bool italic = font.getFontStyle() == FontStyleItalic;
    const float size = font.getFontSize();
    const Core::String family = font.getFontFamily().toLower();
    // A family named after a standard font becomes that font, the longest such name first.
    if (const char* standard = Fonts::StandardFontNames::longestNamePrefixOf(family))
        return SmartPtr<Font>(new Font(Core::String(standard), bold, italic, size));
    SmartPtr<Font> result(
        new Font(Core::String(Fonts::StandardFontNames::closestTo(program.getFontFlags()).name), bold, italic, size));
    if (reportedSubstitutions.emplace(family, Core::String()).second) {
        Core::VariantArray arguments;
        arguments.add(family).add(result->getFontFamily());
        Core::Log::warning(Core::String::formatS(41003, arguments));
    }
    return result;
}

bool PSDocument::crtPSFontIsStd(const Core::String& name) const
{
    return PSStandardFonts::isStandard(name);
}

SmartPtr<PSFontResource> PSDocument::fontResourceFor(const Core::String& text)
{
    return fontResourceTaking(
        [&](PSFontResource& resource) { return resource.addText(text) != PSFontResource::AddTextResult::Full; });
}

SmartPtr<PSFontResource> PSDocument::fontResourceTaking(const std::function<bool(PSFontResource&)>& takes)
{
    const SmartPtr<Font> font = graphicsState->getFont();
    const SmartPtr<Fonts::FontProgram> program = resourceManager->getFont(font);
    lookedUpProgram = program;
    const Core::String key = PSResourceRegistry::fontResourceKey(*font, *program);
    const PSFontResources* found = registry->findFontResources(key);
    if (!found) {
        // The text gets its codes when it is drawn.
        const SmartPtr<PSFontResource> resource = createFontResource(program);
        registry->addFontResource(key, resource);
        return resource;
    }
    const PSFontResources& resources = *found;
    for (const SmartPtr<PSFontResource>& resource : resources) {
        if (takes(*resource))
            return resource;
    }
    // Every resource of the font has given all its codes: one more of the same class takes over.
    const SmartPtr<PSFontResource> resource = createFontResource(resources.front()->getFontProgram());
    registry->addFontResource(key, resource);
    return resource;
}

SmartPtr<PSFontResource> PSDocument::withPrintableCodes(PSFontResource* resource) const
{
    SmartPtr<PSFontResource> made(resource);
    if (settings.compact && !made->is16Bit())
        made->givePrintableCodesFirst();
    return made;
}

SmartPtr<PSFontResource> PSDocument::withDenseTwoByteCodes(SmartPtr<PSFontResource> resource) const
{
    if (settings.compact && resource->is16Bit())
        resource->giveDenseTwoByteCodes();
    return resource;
}

SmartPtr<PSFontResource> PSDocument::createFontResource(SmartPtr<Fonts::FontProgram> program)
{
    const SmartPtr<Font> font = graphicsState->getFont();
    const Core::String family = font->getFontFamily();
    const bool kerning = settings.enableKerning;
    switch (program->getFontType()) {
    case Fonts::FontType::Type1:
        if (!program->canEmbed() && crtPSFontIsStd(Core::String(program->getMetrics().postScriptName)))
            return withPrintableCodes(new PSStdAdobeFontResource(font, program, family, kerning));
        if (!hasFontData(*program))
            return substituteResource(*program);
        return withPrintableCodes(new PSType1FontResource(font, program, family, kerning));
    case Fonts::FontType::TrueType:
        if (program->isEmbeddedProgram())
            return withDenseTwoByteCodes(SmartPtr<PSFontResource>(
                new PSPDFTTFEmbeddedFontResource(font, program, family, kerning, settings.languageLevel == 2)));
        if (program->canEmbed() && readsAsType42(*program)) {
            // Compact output spends a byte a glyph and only the outlines shown.
            if (settings.compact)
                return SmartPtr<PSFontResource>(new PSTTFOneByteFontResource(font, program, family, kerning));
            return SmartPtr<PSFontResource>(new PSTTFFontResource(font, program, family, kerning));
        }
        return substituteResource(*program);
    case Fonts::FontType::CFF:
        if (!program->canEmbed())
            return substituteResource(*program);
        return withDenseTwoByteCodes(withPrintableCodes(
            new PSCFFFontResource(font, program, family, kerning, settings.languageLevel, settings.compact)));
    default:
        CodeLocations::raiseAt(Core::UnreacheableCodeException("the font program is of no known type"),
                               CodeLocations::unknownFontType);
    }
}

// A program that cannot be written is drawn in the resident font that stands in for it, so that
// its font key is always defined.
SmartPtr<PSFontResource> PSDocument::substituteResource(const Fonts::FontProgram& program)
{
    const SmartPtr<Font> substitute = substituteFor(*graphicsState->getFont(), program);
    return withPrintableCodes(new PSStdAdobeFontResource(substitute, resourceManager->getFont(substitute),
                                                         substitute->getFontFamily(), settings.enableKerning));
}

void PSDocument::writeCrtFontResource()
{
    writeFontSelection(*content.getSelectedFont());
}

// % size /key Tf -> -   (the prolog's Tf scales the font and flips it for the page's y axis)
void PSDocument::writeFontSelection(const PSFontResource& resource)
{
    PSLine line;
    line.shortest(graphicsState->getFont()->getFontSize()).text(" /F").integer(resource.getId()).text(" Tf");
    writeLn(scriptStream, line);
}

} // namespace Drawing::PS
