#include "paint/PSColorWriter.h"

#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "drawing/CMYKColor.h"
#include "drawing/ColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/RGBColor.h"
#include "drawing/SpotColor.h"
#include "paint/PSSpotColorName.h"
#include "syntax/PSLine.h"

#include <array>
#include <string>

namespace Drawing::PS {

namespace {

// Colours are the most repeated numbers of a page after coordinates: their 256 texts are made
// once.
struct ComponentTexts {
    ComponentTexts()
    {
        for (int component = 0; component < 256; ++component) {
            char* end = Core::NumberFormat::fixed3(texts[component].data(),
                                                   PSColorWriter::componentValue(static_cast<uint8_t>(component)));
            lengths[component] = static_cast<uint8_t>(end - texts[component].data());
        }
    }
    std::array<std::array<char, Core::NumberFormat::maxChars>, 256> texts{};
    std::array<uint8_t, 256> lengths{};
};

const ComponentTexts& componentTexts()
{
    static const ComponentTexts table;
    return table;
}

// Tint transform of a separation whose substitute is the RGB colour (r, g, b): tint t shows
// 1 - t (1 - c) for each component, paper at tint 0 and exactly the substitute at tint 1.
// Stack: t -> r g b.
void appendRGBTintTransform(PSLine& line, const ColorSubstitute& substitute)
{
    const uint8_t components[3] = {substitute.getR(), substitute.getG(), substitute.getB()};
    for (int i = 0; i < 3; ++i) {
        const float paperPart = 1.0f - PSColorWriter::componentValue(components[i]);
        if (i < 2)
            line.text("dup ").shortest(paperPart).text(" mul 1 exch sub exch ");
        else
            line.shortest(paperPart).text(" mul 1 exch sub");
    }
}

// Tint transform of a separation whose substitute is the CMYK colour: the inks scale with the
// tint. Stack: t -> c m y k.
void appendCMYKTintTransform(PSLine& line, const ColorSubstitute& substitute)
{
    const double inks[4] = {substitute.getC(), substitute.getM(), substitute.getY(), substitute.getK()};
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            line.text("dup ").shortest(inks[i]).text(" mul exch ");
        else
            line.shortest(inks[i]).text(" mul");
    }
}

// The colour's tint is the operand of setcolor: that share of ink on the separation's own plate,
// and on a device without that plate the tint transform shows the substitute at that tint.
// Without a substitute the alternate is black, as a full tint of an unknown ink is shown
// (SpotColor::toRGB). Stack of that transform: t -> grey.
void appendSpotColor(PSLine& line, const Color& color)
{
    const auto& spot = static_cast<const SpotColor&>(color);
    const ColorSubstitute substitute = spot.getColorSubstitute();
    const bool rgb = substitute.hasRGBSubstitute();
    const bool cmyk = !rgb && substitute.hasCMYKSubstitute();
    line.text("[/Separation \n").text(PSSpotColorName::token(spot.getColorName()));
    line.text(rgb ? "\n/DeviceRGB\n{ " : cmyk ? "\n/DeviceCMYK\n{ " : "\n/DeviceGray\n{ ");
    if (rgb)
        appendRGBTintTransform(line, substitute);
    else if (cmyk)
        appendCMYKTintTransform(line, substitute);
    else
        line.text("1 exch sub");
    line.text("}\n] setcolorspace\n").shortest(spot.getTint()).text(" setcolor\n");
}

} // namespace

std::string_view PSColorWriter::componentText(uint8_t component) noexcept
{
    const ComponentTexts& table = componentTexts();
    return std::string_view(table.texts[component].data(), table.lengths[component]);
}

void PSColorWriter::appendColor(PSLine& line, const Color& color)
{
    switch (color.getColorSpaceKind()) {
    case ColorSpaceRGB: {
        const auto& rgb = static_cast<const RGBColor&>(color);
        if (rgb.getR() == rgb.getG() && rgb.getB() == rgb.getG()) {
            line.text(componentText(rgb.getG())).text(" g\r\n");
        } else {
            line.text(componentText(rgb.getR())).character(' ').text(componentText(rgb.getG())).character(' ');
            line.text(componentText(rgb.getB())).text(" rg\r\n");
        }
        return;
    }
    case ColorSpaceCMYK: {
        const auto& cmyk = static_cast<const CMYKColor&>(color);
        line.fixed3(cmyk.getC()).character(' ').fixed3(cmyk.getM()).character(' ').fixed3(cmyk.getY());
        line.character(' ').fixed3(cmyk.getK()).text(" cmyk\r\n");
        return;
    }
    case ColorSpaceGray:
        line.text(componentText(static_cast<const GrayScaleColor&>(color).getG())).text(" g\r\n");
        return;
    case ColorSpaceSeparation:
        appendSpotColor(line, color);
        return;
    case ColorSpaceNone:
    case ColorSpaceIndexed:
    case ColorSpaceOneBit:
    case ColorSpaceUndrawable:
        return;
    default:
        Core::raise(Core::UnreacheableCodeException("a colour of an unknown colour-space kind"), __FILE__, __LINE__);
    }
}

Core::String PSColorWriter::colorToArray(const SmartPtr<Color>& color)
{
    PSLine line;
    switch (color->getColorSpaceKind()) {
    case ColorSpaceCMYK: {
        const auto& cmyk = static_cast<const CMYKColor&>(*color);
        line.character('[').shortest(cmyk.getC()).character(' ').shortest(cmyk.getM()).character(' ');
        line.shortest(cmyk.getY()).character(' ').shortest(cmyk.getK()).character(']');
        break;
    }
    case ColorSpaceRGB: {
        const auto& rgb = static_cast<const RGBColor&>(*color);
        line.character('[').shortest(componentValue(rgb.getR())).character(' ');
        line.shortest(componentValue(rgb.getG())).character(' ').shortest(componentValue(rgb.getB())).character(']');
        break;
    }
    case ColorSpaceGray:
        line.character('[').shortest(componentValue(static_cast<const GrayScaleColor&>(*color).getG())).character(']');
        break;
    default:
        return Core::String();
    }
    return Core::String(line.view());
}

} // namespace Drawing::PS
