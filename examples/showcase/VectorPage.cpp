// The vector page: colours of every kind, strokes, fill rules, ellipses, curves, rounded
// rectangles and clipping.

#include "ShowcasePages.h"

#include <cmath>
#include <numbers>

using namespace Drawing;

namespace Showcase {

namespace {

// Draws five groups of shapes at fixed places down the page: colour swatches, line styles, fill
// rules with nested ellipses, curves with rounded rectangles, and a clipped pattern. The groups
// share no position, but they do share the document's current stroke and fill, so each sets both
// before it draws. The stroke helper bundles width, dashes, cap and brush into a new object, with
// a solid black line as the default. Only the last group sets a clip, and it removes it again.
SmartPtr<Stroke> stroke(float width, Core::Vector<float> dashes = {}, int cap = LineCapFlat,
                        SmartPtr<Brush> brush = solid(new GrayScaleColor(0)))
{
    SmartPtr<Stroke> result(new Stroke);
    result->setThickness(width);
    result->setDashArray(std::move(dashes));
    result->setDashCap(cap);
    result->setBrush(std::move(brush));
    return result;
}

// A five-pointed star traced in one go: its centre is enclosed twice.
SmartPtr<Path> star(float cx, float cy, float radius)
{
    SmartPtr<Path> path(new Path);
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, at -90 degrees, and steps by 144 degrees, which skips a corner each
        // time. Five steps make 720 degrees, two full turns, hence the doubly enclosed centre. For
        // star(100, 350, 70) the first corner is (100, 280) and the second about (141, 407).
        const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        const float x = cx + radius * static_cast<float>(std::cos(angle));
        const float y = cy + radius * static_cast<float>(std::sin(angle));
        if (i == 0)
            path->moveTo(x, y);
        else
            path->lineTo(x, y);
    }
    path->close();
    return path;
}

void swatches(PS::PSDocument& document)
{
    ColorSubstitute gold = ColorSubstitute::fromCMYK(0, 0.25, 0.9, 0.1);
    // Grey and RGB components run from 0 to 255, CMYK components from 0 to 1. The spot colours
    // carry a name and a substitute, one given in RGB and one in CMYK.
    Color* colours[] = {
        new GrayScaleColor(64),
        new GrayScaleColor(128),
        new GrayScaleColor(192),
        new RGBColor(220, 30, 40),
        new RGBColor(40, 160, 60),
        new RGBColor(30, 70, 200),
        new CMYKColor(1, 0, 0, 0),
        new CMYKColor(0, 1, 0, 0),
        new CMYKColor(0, 0, 1, 0),
        new SpotColor(Core::String("Brand Blue"), ColorSubstitute::fromRGB(0, 85, 170)),
        new SpotColor(Core::String("Brand Gold"), gold),
    };
    document.setStroke(stroke(0.5f));
    float x = 25;
    for (Color* colour : colours) {
        document.setFill(solid(colour));
        document.drawRectangle(x, 40, 45, 60, 0, 0);
        // Swatches 45 wide at steps of 50 leave gaps of 5; the eleventh starts at 525 and ends at
        // 570.
        x += 50;
    }
}

void lines(PS::PSDocument& document)
{
    document.setFill(nullptr);
    const struct {
        float width;
        Core::Vector<float> dashes;
        int cap;
        uint8_t r, g, b;
    } styles[] = {
        {1, {}, LineCapFlat, 0, 0, 0},        {3, {9, 3}, LineCapFlat, 200, 0, 0},
        {3, {1, 5}, LineCapRound, 0, 120, 0}, {6, {12, 6, 2, 6}, LineCapSquare, 0, 0, 180},
        {10, {}, LineCapRound, 120, 0, 160},  {10, {}, LineCapSquare, 90, 90, 90},
    };
    float y = 135;
    for (const auto& style : styles) {
        document.setStroke(
            stroke(style.width, style.dashes, style.cap, solid(new RGBColor(style.r, style.g, style.b))));
        document.drawLine(40, y, 400, y);
        y += 22;
    }
    // Round caps turn a line of no length into a dot.
    document.setStroke(stroke(14, {}, LineCapRound, solid(new RGBColor(220, 120, 0))));
    // The dots are 14 across and 25 apart, from x = 440 to 540, so they do not touch.
    for (int i = 0; i < 5; ++i)
        document.drawLine(440 + 25.0f * i, 190, 440 + 25.0f * i, 190);
}

void fillRulesAndEllipses(PS::PSDocument& document)
{
    SmartPtr<Brush> evenOdd = solid(new RGBColor(230, 170, 0));
    // The fill mode belongs to the brush, so the second star gets a new brush of the same colour.
    // Under the even-odd rule the centre of the first star, enclosed twice, stays unpainted.
    evenOdd->setFillMode(FillModeEvenOdd);
    document.setStroke(stroke(1.5f));
    document.setFill(evenOdd);
    document.drawPath(star(100, 350, 70));
    document.setFill(solid(new RGBColor(230, 170, 0)));
    document.drawPath(star(250, 350, 70));

    document.setStroke(stroke(2, {}, LineCapFlat, solid(new GrayScaleColor(40))));
    const uint8_t shades[] = {40, 90, 150, 210};
    for (int i = 0; i < 4; ++i) {
        document.setFill(solid(new RGBColor(shades[i], 60, 255 - shades[i])));
        // All four share one centre and shrink from 110 by 70 to 35 by 22. The largest has to come
        // first, or it would cover the others.
        document.drawEllipse(440, 350, 110 - 25.0f * i, 70 - 16.0f * i);
    }
}

void curvesAndRoundedRectangles(PS::PSDocument& document)
{
    SmartPtr<Path> wave(new Path);
    wave->moveTo(30, 520);
    for (int i = 0; i < 4; ++i) {
        const float x = 30 + 60.0f * i;
        // Each piece ends at the height where the next begins, and the control points on both
        // sides of a joint lie on one line, so the wave has no corners. It runs from x = 30 to
        // 270.
        wave->curveTo(x + 20, 470, x + 40, 570, x + 60, 520);
    }
    document.setFill(nullptr);
    document.setStroke(stroke(3, {}, LineCapRound, solid(new RGBColor(0, 130, 170))));
    document.drawPath(wave);

    SmartPtr<Path> blob(new Path);
    blob->moveTo(330, 470);
    blob->curveTo(400, 440, 420, 520, 380, 560);
    blob->curveTo(350, 590, 300, 580, 290, 540);
    blob->curveTo(280, 500, 300, 480, 330, 470);
    blob->close();
    document.setStroke(stroke(1));
    document.setFill(solid(new CMYKColor(0.6, 0, 0.3, 0)));
    document.drawPath(blob);

    document.setFill(solid(new RGBColor(250, 220, 200)));
    document.setStroke(stroke(2, {}, LineCapFlat, solid(new RGBColor(180, 60, 20))));
    document.drawRectangle(440, 460, 120, 50, 12, 12);
    document.setStroke(stroke(2, {6, 3}, LineCapFlat, solid(new RGBColor(20, 60, 180))));
    document.setFill(solid(new RGBColor(210, 225, 250)));
    // Unequal radii, 25 across and 18 down, give elliptical corners.
    document.drawRectangle(440, 530, 120, 50, 25, 18);
}

void clipping(PS::PSDocument& document)
{
    // A diamond and a band: what shows lies in both.
    document.setClip({
        [] {
            SmartPtr<Path> diamond(new Path);
            diamond->moveTo(297, 620);
            diamond->lineTo(437, 710);
            diamond->lineTo(297, 800);
            diamond->lineTo(157, 710);
            diamond->close();
            return diamond;
        }(),
        PathCommand::rectangle(0, 640, 595, 140, 0, 0),
    });
    // The stripes cover x 150 to 450 and y 610 to 810, more than the whole diamond, so its visible
    // edges come from the clip alone. The band spans y 640 to 780 and cuts 20 off the top and
    // bottom tips.
    document.setStroke(nullptr);
    for (int i = 0; i < 12; ++i) {
        // With i at most 11 the components stay between 0 and 240, so the casts lose nothing.
        document.setFill(solid(new RGBColor(static_cast<uint8_t>(20 * i), 100, static_cast<uint8_t>(240 - 20 * i))));
        document.drawRectangle(150 + 25.0f * i, 610, 25, 200, 0, 0);
    }
    document.setStroke(stroke(4, {}, LineCapFlat, solid(new GrayScaleColor(255))));
    document.setFill(nullptr);
    document.drawEllipse(297, 710, 60, 60);
    // Lifted before the dashed frame, which marks the bounding box of the diamond and would
    // otherwise be mostly cut away.
    document.setClip({});
    document.setStroke(stroke(0.5f, {2, 2}));
    document.drawRectangle(157, 620, 280, 180, 0, 0);
}

} // namespace

void drawVectorPage(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    swatches(document);
    lines(document);
    fillRulesAndEllipses(document);
    curvesAndRoundedRectangles(document);
    clipping(document);
}

} // namespace Showcase
