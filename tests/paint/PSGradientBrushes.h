/*
 * Short builders for brushes, stops, settings and pages, plus a reader that finds gradient names
 * in the page bytes. Tests pass the brushes to a document and use the names to tell which resource
 * each fill selected.
 */
#pragma once

#include "kvps.h"
#include "support/TestDocument.h"

#include <functional>

#include <regex>
#include <string>

// Builders shared by the gradient, pattern and fragment tests.
namespace kvpsTest {

// A document of one 200 x 200 page, drawn in page space and without strokes.
inline std::string unstrokedPage(const std::function<void(Drawing::PS::PSDocument&)>& draw,
                                 const Drawing::PS::PSSettings& settings = Drawing::PS::PSSettings())
{
    // The identity transform and the missing stroke are set before draw runs, so draw may still
    // replace either.
    return pageBytes(settings, Drawing::SizeF(200, 200), [&](Drawing::PS::PSDocument& document) {
        document.setTransform(Drawing::Matrix());
        document.setStroke(nullptr);
        draw(document);
    });
}

// The raw pointer goes straight into a SmartPtr, so pass a colour fresh from new.
inline Drawing::StopPoint stop(float offset, Drawing::Color* color)
{
    return Drawing::StopPoint{offset, SmartPtr<Drawing::Color>(color)};
}

inline Drawing::StopPoint rgbStop(float offset, uint8_t r, uint8_t g, uint8_t b)
{
    return stop(offset, new Drawing::RGBColor(r, g, b));
}

inline SmartPtr<Drawing::Brush> solid(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(new Drawing::RGBColor(r, g, b)));
}

inline SmartPtr<Drawing::Brush> linear(float x1, float y1, float x2, float y2, Core::Vector<Drawing::StopPoint> stops)
{
    return SmartPtr<Drawing::Brush>(new Drawing::LinearGradientBrush(x1, y1, x2, y2, std::move(stops)));
}

inline SmartPtr<Drawing::Brush> radial(float cx, float cy, float a, float b, Core::Vector<Drawing::StopPoint> stops)
{
    return SmartPtr<Drawing::Brush>(new Drawing::RadialGradientBrush(cx, cy, a, b, std::move(stops)));
}

inline SmartPtr<Drawing::Brush> redToBlue(float x1, float x2)
{
    return linear(x1, 0, x2, 0, {rgbStop(0, 255, 0, 0), rgbStop(1, 0, 0, 255)});
}

inline Drawing::PS::PSSettings level(int languageLevel)
{
    Drawing::PS::PSSettings settings;
    settings.languageLevel = languageLevel;
    return settings;
}

// The gradient names of a document, in order of appearance on its pages.
inline std::vector<std::string> gradientNames(const std::string& page)
{
    // Matches a selection such as shader_7 [1 0 0 1 0 0]. The definition, where a line break
    // follows the name, and names like shader_7_Function0 do not match. Repeats are kept: five
    // fills with one gradient give five entries.
    std::vector<std::string> names;
    const std::regex name("(shader_[0-9]+) \\[");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

} // namespace kvpsTest
