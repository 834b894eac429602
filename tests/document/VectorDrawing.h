#pragma once

#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Small builders shared by the tests of paths, paint and clipping.
namespace kvpsTest {

inline SmartPtr<Drawing::Brush> rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(new Drawing::RGBColor(r, g, b)));
}

inline SmartPtr<Drawing::Brush> brushOf(Drawing::Color* color)
{
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(color));
}

inline SmartPtr<Drawing::Stroke> strokeOf(float width, Core::Vector<float> dashes = {}, int cap = 0,
                                          SmartPtr<Drawing::Brush> brush = nullptr)
{
    SmartPtr<Drawing::Stroke> stroke(new Drawing::Stroke);
    stroke->setThickness(width);
    stroke->setDashArray(std::move(dashes));
    stroke->setDashCap(cap);
    stroke->setBrush(std::move(brush));
    return stroke;
}

// A path of points joined by lines, left open.
inline SmartPtr<Drawing::Path> openPolyline(const std::vector<Drawing::XPointF>& points)
{
    SmartPtr<Drawing::Path> path(new Drawing::Path);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path->moveTo(points[i].x, points[i].y);
        else
            path->lineTo(points[i].x, points[i].y);
    }
    return path;
}

// A path of points joined by lines and closed.
inline SmartPtr<Drawing::Path> polygon(const std::vector<Drawing::XPointF>& points)
{
    SmartPtr<Drawing::Path> path = openPolyline(points);
    path->close();
    return path;
}

// A five-pointed star around (cx, cy) with its points `radius` away, traced in one stroke from
// point to point, so that its middle pentagon is enclosed twice: inside by the non-zero rule,
// outside by the even-odd rule.
inline SmartPtr<Drawing::Path> pentagram(float cx, float cy, float radius)
{
    std::vector<Drawing::XPointF> points;
    for (int i = 0; i < 5; ++i) {
        // Every second point, starting at the top (page space: y grows downwards).
        const double angle = (-90.0 + 144.0 * i) * 3.14159265358979323846 / 180.0;
        points.emplace_back(cx + radius * static_cast<float>(std::cos(angle)),
                            cy + radius * static_cast<float>(std::sin(angle)));
    }
    return polygon(points);
}

inline SmartPtr<Drawing::Path> rectanglePath(float x, float y, float width, float height)
{
    return Drawing::PathCommand::rectangle(x, y, width, height, 0, 0);
}

using Draw = std::function<void(Drawing::PS::PSDocument&)>;

// A renderer sets the transform on each page before it draws: page space, unscaled.
inline Draw inPageSpace(const Draw& draw)
{
    return [draw](Drawing::PS::PSDocument& document) {
        document.setTransform(Drawing::Matrix());
        draw(document);
    };
}

// What the drawing calls of one page (595 x 842 unless told) wrote.
inline std::string drawn(const Draw& draw, Drawing::SizeF size = Drawing::SizeF(595, 842))
{
    return drawnBytes(pageBytes(Drawing::PS::PSSettings(), size, inPageSpace(draw)));
}

// The page drawn by `draw`, rendered; an empty raster (and a test failure) when Ghostscript
// refuses the file.
inline Raster rendered(const Draw& draw, Drawing::SizeF size = Drawing::SizeF(200, 200),
                       const std::vector<std::string>& arguments = {})
{
    const RenderResult result = render(pageBytes(Drawing::PS::PSSettings(), size, inPageSpace(draw)), 72, arguments);
    if (!result.error.empty() || result.pages.size() != 1) {
        ADD_FAILURE() << "rendering failed: " << result.error;
        return Raster();
    }
    return result.pages.front();
}

// True when no pixel of the page-space box is white.
inline bool inkEverywhere(const Raster& page, float x, float y, float width, float height)
{
    const float scale = static_cast<float>(page.dpi) / 72.0f;
    for (int row = static_cast<int>(y * scale); row < static_cast<int>((y + height) * scale); ++row) {
        for (int column = static_cast<int>(x * scale); column < static_cast<int>((x + width) * scale); ++column) {
            if (page.pixel(column, row) == Rgb{255, 255, 255})
                return false;
        }
    }
    return true;
}

// The colour at a point, for messages.
inline std::string colourAt(const Raster& page, float x, float y)
{
    return describe(page.at(x, y));
}

} // namespace kvpsTest
