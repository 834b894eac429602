/*
 * Stores an RGB and a CMYK approximation side by side, each with its own flag; setting one leaves
 * the other as it was.
 */
#include "drawing/ColorSubstitute.h"

#include "drawing/CMYKColor.h"

namespace Drawing {

ColorSubstitute ColorSubstitute::fromRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    ColorSubstitute substitute;
    substitute.setRGB(red, green, blue);
    return substitute;
}

ColorSubstitute ColorSubstitute::fromCMYK(double cyan, double magenta, double yellow, double black)
{
    ColorSubstitute substitute;
    substitute.setCMYK(cyan, magenta, yellow, black);
    return substitute;
}

void ColorSubstitute::setRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    hasRGB = true;
    this->red = red;
    this->green = green;
    this->blue = blue;
}

void ColorSubstitute::setCMYK(double cyan, double magenta, double yellow, double black)
{
    // Checked before a field changes, so a raise leaves the substitute untouched. RGB needs no
    // check, as its bytes cannot be out of range.
    CMYKColor::checkComponents(cyan, magenta, yellow, black);
    hasCMYK = true;
    this->cyan = cyan;
    this->magenta = magenta;
    this->yellow = yellow;
    this->black = black;
}

} // namespace Drawing
