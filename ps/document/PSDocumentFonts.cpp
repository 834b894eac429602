#include "core/Exception.h"
#include "core/Log.h"
#include "core/VariantArray.h"
#include "document/PSDocument.h"
#include "fonts/FontProgram.h"
#include "fonts/PSStandardFonts.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "syntax/PSLine.h"

// Font selection, substitution and the document's registry of font resources.
namespace Drawing::PS {

namespace {

struct FamilySubstitute {
    const char* prefix;
    const char* family;
};

// Tested in order against the lower-case family: longer prefixes come before their stems.
constexpr FamilySubstitute familySubstitutes[] = {
    {"courier-boldoblique", "Courier-BoldOblique"},
    {"courier-oblique", "Courier-Oblique"},
    {"courier-bold", "Courier-Bold"},
    {"courier", "Courier"},
    {"helvetica-boldoblique", "Helvetica-BoldOblique"},
    {"helvetica-bold", "Helvetica-Bold"},
    {"helvetica-oblique", "Helvetica-Oblique"},
    {"helvetica", "Helvetica"},
    {"times-roman", "Times-Roman"},
    {"times-bolditalic", "Times-BoldItalic"},
    {"times-bold", "Times-Bold"},
    {"times-italic", "Times-Italic"},
    {"times", "Times"},
    {"symbol", "Symbol"},
    {"zapfdingbats", "ZapfDingbats"},
};

// By descriptor flags: 0 sans serif, 4 serif, 8 fixed pitch; +2 bold, +1 italic.
constexpr const char* flagSubstitutes[12] = {
    "Helvetica",   "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Italic",      "Times-Bold",     "Times-BoldItalic",
    "Courier",     "Courier-Oblique",   "Courier-Bold",   "Courier-BoldOblique",
};

int flagSubstituteIndex(int flags)
{
    int index = 0;
    if (flags & Fonts::FontFlagFixedPitch)
        index = 8;
    else if (flags & Fonts::FontFlagSerif)
        index = 4;
    if (flags & Fonts::FontFlagForceBold)
        index += 2;
    if (flags & Fonts::FontFlagItalic)
        index += 1;
    return index;
}

} // namespace

void PSDocument::setFont(SmartPtr<Font> font)
{
    PSGraphicsState& state = *graphicsState;
    SmartPtr<Font> used = substituteFontIfNeeded(std::move(font));
    content.fontSet(used);
    state.setFont(std::move(used));
}

SmartPtr<Font> PSDocument::substituteFontIfNeeded(SmartPtr<Font> font)
{
    if (!font || !resourceManager->hasEmbeddedFontResource(font))
        return font;
    const SmartPtr<Fonts::FontProgram> program = resourceManager->getFont(font);
    if (program->canEmbed())
        return font;
    const bool bold = font->getFontWeight() == FontWeightBold;
    const bool italic = font->getFontStyle() == FontStyleItalic;
    const float size = font->getFontSize();
    const Core::String family = font->getFontFamily().toLower();
    for (const FamilySubstitute& substitute : familySubstitutes) {
        if (family.startsWith(Core::String(substitute.prefix)))
            return SmartPtr<Font>(new Font(Core::String(substitute.family), bold, italic, size));
    }
    SmartPtr<Font> result(
        new Font(Core::String(flagSubstitutes[flagSubstituteIndex(program->getFontFlags())]), bold, italic, size));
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
    PSFontResourceMap& resourceMap = getFontResourceMap();
    const SmartPtr<Font> font = graphicsState->getFont();
    const Core::String key = font->getHashKey();
    const auto found = resourceMap.find(key);
    if (found == resourceMap.end()) {
        // The text gets its codes when it is drawn.
        const SmartPtr<PSFontResource> resource = createFontResource(resourceManager->getFont(font));
        resourceMap[key].push_back(resource);
        return resource;
    }
    std::vector<SmartPtr<PSFontResource>>& resources = found->second;
    for (const SmartPtr<PSFontResource>& resource : resources) {
        if (resource->addText(text) != 2)
            return resource;
    }
    // Every resource of the font has given all its codes: one more of the same class takes over.
    const SmartPtr<PSFontResource> resource = createFontResource(resources.front()->getFontProgram());
    resources.push_back(resource);
    return resource;
}

SmartPtr<PSFontResource> PSDocument::createFontResource(SmartPtr<Fonts::FontProgram> program)
{
    const SmartPtr<Font> font = graphicsState->getFont();
    const Core::String family = font->getFontFamily();
    const bool kerning = settings.enableKerning;
    switch (program->getFontType()) {
    case Fonts::FontTypeType1:
        if (!program->canEmbed() && crtPSFontIsStd(Core::String(program->getMetrics().postScriptName)))
            return SmartPtr<PSFontResource>(new PSStdAdobeFontResource(font, program, family, kerning));
        Core::raise(Core::NotImplementedException("Type 1 font programs are not embedded yet"), __FILE__, __LINE__);
    case Fonts::FontTypeTrueType:
        Core::raise(Core::NotImplementedException("TrueType font programs are not embedded yet"), __FILE__, __LINE__);
    case Fonts::FontTypeCFF:
        Core::raise(Core::NotImplementedException("CFF font programs are not embedded yet"), __FILE__, __LINE__);
    default:
        Core::raise(Core::UnreacheableCodeException("the font program is of no known type"), "PSDocument", 1929);
    }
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
