// The paint page: linear and radial gradients in RGB, CMYK and grey, two gradients side by side,
// a logo drawn once as a fragment and placed five times (once inside another fragment), and
// shapes filled with a checkerboard and a striped tiling pattern.

#include "ShowcasePages.h"

#include <cmath>
#include <numbers>

using namespace Drawing;

namespace Showcase {

namespace {

// Takes a bare `new` colour and hands it to a SmartPtr at once, so stop lists can be written
// inline without a separate owner.
StopPoint at(float offset, Color* color)
{
    return StopPoint{offset, SmartPtr<Color>(color)};
}

// The stops' offsets run from 0 at (x1, y1) to 1 at (x2, y2).
SmartPtr<Brush> linear(float x1, float y1, float x2, float y2, Core::Vector<StopPoint> stops)
{
    return SmartPtr<Brush>(new LinearGradientBrush(x1, y1, x2, y2, std::move(stops)));
}

// The one radius is passed for both axes, so the gradient is circular.
SmartPtr<Brush> radial(float cx, float cy, float radius, Core::Vector<StopPoint> stops)
{
    return SmartPtr<Brush>(new RadialGradientBrush(cx, cy, radius, radius, std::move(stops)));
}

// A black stroke of the given thickness; a new object per call, so one user's changes do not reach
// another's.
SmartPtr<Stroke> outline(float width)
{
    SmartPtr<Stroke> stroke(new Stroke);
    stroke->setThickness(width);
    stroke->setBrush(solid(new GrayScaleColor(0)));
    return stroke;
}

// Leaves its black fill and 9-point Helvetica set on the context. Sections therefore call it first
// and set their own fill afterwards; a label drawn between setFill and a shape would turn that
// shape black.
void label(IOutputContext& context, const char* text, float x, float y)
{
    context.setFill(solid(new GrayScaleColor(0)));
    context.setFont(SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, 9)));
    const Core::String line(text);
    context.drawText(line, line.length(), x, y, 0, false);
}

// Puts back the identity matrix, which the sections rely on because they compute their coordinates
// directly in page units.
void inPageSpace(PS::PSDocument& document)
{
    document.setTransform(Matrix());
}

// Gradients fill shapes in user space: each brush is given in the coordinates of its shape.
void linearGradients(PS::PSDocument& document, float top)
{
    label(document, "Linear gradients: RGB, CMYK, grey (three stops each)", 40, top - 6);
    const SmartPtr<Brush> brushes[] = {
        linear(
            40, 0, 200, 0,
            {at(0, new RGBColor(220, 30, 40)), at(0.5f, new RGBColor(250, 210, 40)), at(1, new RGBColor(30, 70, 200))}),
        linear(
            215, 0, 375, 0,
            {at(0, new CMYKColor(1, 0, 0, 0)), at(0.4f, new CMYKColor(0, 1, 0, 0)), at(1, new CMYKColor(0, 0, 1, 0))}),
        linear(390, 0, 550, 0,
               {at(0, new GrayScaleColor(0)), at(0.7f, new GrayScaleColor(200)), at(1, new GrayScaleColor(90))}),
    };
    // Rectangles are 160 wide with a gap of 15, so x goes 40, 215, 390. These match the start
    // points written into the brushes above; changing the step means changing the brushes too.
    float x = 40;
    for (const SmartPtr<Brush>& brush : brushes) {
        document.setFill(brush);
        document.drawRectangle(x, top, 160, 90, 0, 0);
        x += 175;
    }
}

void radialGradients(PS::PSDocument& document, float top)
{
    label(document, "Radial gradients: RGB, CMYK, grey", 40, top - 6);
    // The radius is 55, so this centre makes the circles touch `top`.
    const float cy = top + 55;
    const SmartPtr<Brush> brushes[] = {
        radial(
            120, cy, 55,
            {at(0, new RGBColor(255, 255, 255)), at(0.3f, new RGBColor(255, 200, 0)), at(1, new RGBColor(200, 0, 60))}),
        radial(295, cy, 55,
               {at(0, new CMYKColor(0, 0, 0, 0)), at(0.5f, new CMYKColor(0.8f, 0, 0.6f, 0)),
                at(1, new CMYKColor(0, 0, 0, 1))}),
        radial(470, cy, 55,
               {at(0, new GrayScaleColor(255)), at(0.6f, new GrayScaleColor(120)), at(1, new GrayScaleColor(20))}),
    };
    // Centres go 120, 295, 470, the same values the brushes were built with, so each gradient
    // stays concentric with its circle.
    float cx = 120;
    for (const SmartPtr<Brush>& brush : brushes) {
        document.setFill(brush);
        document.drawEllipse(cx, cy, 55, 55);
        cx += 175;
    }
}

// Two different gradients meeting at one edge: each keeps its own colours.
void sideBySide(PS::PSDocument& document, float top)
{
    label(document, "Two gradients side by side", 40, top - 6);
    document.setFill(linear(40, 0, 295, 0, {at(0, new RGBColor(0, 150, 80)), at(1, new RGBColor(230, 0, 150))}));
    document.drawRectangle(40, top, 255, 50, 0, 0);
    // This one runs downwards, over exactly the 50 units of the rectangle's height, while its
    // neighbour runs across and ends at x = 295, where this rectangle begins.
    SmartPtr<Brush> vertical =
        linear(0, top, 0, top + 50, {at(0, new RGBColor(255, 140, 0)), at(1, new RGBColor(0, 120, 140))});
    document.setFill(vertical);
    document.drawRectangle(295, top, 255, 50, 0, 0);
}

// The logo, drawn once: a radial disc, a band and the name.
SmartPtr<IOutputContext> makeLogo(PS::PSDocument& document)
{
    // Everything below is in the fragment's own 80 by 80 space, not the page's. The disc of radius
    // 38 about (40, 40) leaves a margin of 2, and the later band and name paint over it.
    SmartPtr<IOutputContext> logo = document.createDocumentFragment(80, 80);
    logo->setStroke(nullptr);
    logo->setFill(radial(40, 40, 38, {at(0, new RGBColor(255, 240, 120)), at(1, new RGBColor(230, 80, 0))}));
    logo->drawEllipse(40, 40, 38, 38);
    logo->setFill(solid(new RGBColor(30, 40, 110)));
    logo->drawRectangle(8, 46, 64, 14, 0, 0);
    logo->setFill(solid(new GrayScaleColor(255)));
    logo->setFont(SmartPtr<Font>(new Font(Core::String("Helvetica-Bold"), false, false, 11)));
    const Core::String name("kvps");
    logo->drawText(name, name.length(), 27, 57, 0, false);
    return logo;
}

void logos(PS::PSDocument& document, float top)
{
    label(document, "One logo fragment placed five times (the last inside another fragment)", 40, top - 6);
    const SmartPtr<IOutputContext> logo = makeLogo(document);

    // Sets the whole matrix anew for each placement, so placements do not build on each other, but
    // the last one stays in force afterwards.
    const auto place = [&](Matrix m) {
        document.setTransform(m);
        document.drawDocumentFragment(logo);
    };
    place(Matrix(1, 0, 0, 1, 40, top));
    // At 0.6 the logo is 48 high; the shift of 16 puts its middle at 16 + 24 = 40, level with the
    // full-size logo beside it.
    place(Matrix(0.6f, 0, 0, 0.6f, 140, top + 16));
    Matrix turned(1, 0, 0, 1, 230, top + 10);
    turned.rotate(20);
    place(turned);
    // Stretched to 1.3 across, flattened to 0.9 down and slanted by the 0.3.
    place(Matrix(1.3f, 0, 0.3f, 0.9f, 320, top));

    // A badge: a framed panel with the logo inside.
    SmartPtr<IOutputContext> badge = document.createDocumentFragment(110, 110);
    badge->setStroke(outline(2));
    badge->setFill(solid(new RGBColor(225, 235, 250)));
    badge->drawRectangle(0, 0, 110, 110, 12, 12);
    // Centres the logo in the panel: 15 + 80 + 15 = 110.
    badge->setTransform(Matrix(1, 0, 0, 1, 15, 15));
    badge->drawDocumentFragment(logo);
    document.setTransform(Matrix(1, 0, 0, 1, 440, top - 10));
    document.drawDocumentFragment(badge);
    // Without this, the next section would be drawn in the badge's shifted space.
    inPageSpace(document);
}

// A checkerboard cell and a striped cell, each filling a shape.
void patterns(PS::PSDocument& document, float top)
{
    label(document, "Tiling patterns: a checkerboard and stripes", 40, top - 6);
    // Two 8 by 8 squares on the diagonal of a 16 by 16 cell; the other two quarters stay
    // unpainted, and repeating the cell gives the checkerboard.
    SmartPtr<IOutputContext> checker = document.createPatternOutputContext(16, 16);
    checker->setStroke(nullptr);
    checker->setFill(solid(new RGBColor(20, 20, 20)));
    checker->drawRectangle(0, 0, 8, 8, 0, 0);
    checker->drawRectangle(8, 8, 8, 8, 0, 0);
    // This outline serves both the ellipse and the star.
    document.setStroke(outline(1.5f));
    document.setFill(SmartPtr<Brush>(new PatternBrush(checker)));
    document.drawEllipse(150, top + 70, 110, 65);

    SmartPtr<IOutputContext> stripes = document.createPatternOutputContext(12, 12);
    stripes->setStroke(nullptr);
    stripes->setFill(solid(new RGBColor(0, 110, 190)));
    stripes->drawRectangle(0, 0, 12, 5, 0, 0);
    // Held as a PatternBrush rather than a Brush because setMatrix is called on it before it
    // becomes the fill. The cell itself holds level stripes, 5 painted out of every 12; the matrix
    // slants them.
    SmartPtr<PatternBrush> striped(new PatternBrush(stripes));
    Matrix slanted;
    slanted.rotate(30);
    striped->setMatrix(slanted);
    document.setFill(SmartPtr<Brush>(striped));
    SmartPtr<Path> star(new Path);
    // Ten corners 36 degrees apart, alternating between radius 75 and 32. Starting at -90 degrees
    // puts the first tip straight up, since y grows downwards: i = 0 gives (430, top), i = 1 about
    // (448.8, top + 49.1).
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const float radius = i % 2 == 0 ? 75.0f : 32.0f;
        const float x = 430 + radius * static_cast<float>(std::cos(angle));
        const float y = top + 75 + radius * static_cast<float>(std::sin(angle));
        if (i == 0)
            star->moveTo(x, y);
        else
            star->lineTo(x, y);
    }
    star->close();
    document.drawPath(star);
    // Restores the page's usual state of no outline, set at the start of drawPaintPage.
    document.setStroke(nullptr);
}

} // namespace

// Each section gets the y of its top edge and writes its label 6 units above it. The gradient
// sections never set a stroke themselves, so they depend on it being cleared here first.
void drawPaintPage(PS::PSDocument& document)
{
    inPageSpace(document);
    document.setStroke(nullptr);
    label(document, "Gradients, fragments and tiling patterns", 40, 40);
    linearGradients(document, 70);
    radialGradients(document, 195);
    sideBySide(document, 335);
    logos(document, 420);
    patterns(document, 570);
}

} // namespace Showcase
