#pragma once

#include <cstdint>

namespace Drawing {

// How to show a spot colour on a device that lacks its ink: an RGB and/or a CMYK
// approximation. A default-constructed substitute has neither.
class ColorSubstitute {
public:
    static ColorSubstitute fromRGB(uint8_t red, uint8_t green, uint8_t blue);
    // Components from 0 to 1; others raise InvalidArgumentException.
    static ColorSubstitute fromCMYK(double cyan, double magenta, double yellow, double black);

    void setRGB(uint8_t red, uint8_t green, uint8_t blue);
    void setCMYK(double cyan, double magenta, double yellow, double black);

    bool hasRGBSubstitute() const noexcept { return hasRGB; }
    uint8_t getR() const noexcept { return red; }
    uint8_t getG() const noexcept { return green; }
    uint8_t getB() const noexcept { return blue; }

    bool hasCMYKSubstitute() const noexcept { return hasCMYK; }
    double getC() const noexcept { return cyan; }
    double getM() const noexcept { return magenta; }
    double getY() const noexcept { return yellow; }
    double getK() const noexcept { return black; }

    friend bool operator==(const ColorSubstitute&, const ColorSubstitute&) = default;

private:
    bool hasRGB = false;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool hasCMYK = false;
    double cyan = 0;
    double magenta = 0;
    double yellow = 0;
    double black = 0;
};

} // namespace Drawing
