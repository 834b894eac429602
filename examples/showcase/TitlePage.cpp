// The title page, in landscape: what the showcase holds, so that pages of two sizes follow.

#include "ShowcasePages.h"

using namespace Drawing;

namespace Showcase {

// Paints a dark blue band across the top of the page, a white title on it and a list of contents
// below. It sets the transform, stroke and fill itself, so it does not depend on what was drawn
// before.
void drawTitlePage(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    document.setStroke(nullptr);
    document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(30, 60, 120))));
    document.drawRectangle(0, 0, 792, 120, 0, 0);

    // The title follows the band because later paint covers earlier paint; its y of 80 lies inside
    // the band, which spans 0 to 120.
    document.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(255))));
    document.setFont(SmartPtr<Font>(new Font(Core::String("Helvetica"), true, false, 40)));
    const Core::String title("kvps showcase");
    document.drawText(title, title.length(), 50, 80, 0, false);

    document.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(40))));
    document.setFont(SmartPtr<Font>(new Font(Core::String("Times"), false, false, 18)));
    const char* const contents[] = {
        "Page 2: paths, strokes, fill rules, grey, RGB, CMYK and spot colours, clipping",
        "Page 3: the resident fonts, kerning, letter spacing, outlined text",
        "Page 4: RGB, grey, CMYK, indexed, alpha and one-bit images",
        "Page 5: gradients, a fragment placed five times, tiling patterns",
    };
    // The four lines fall at 190, 224, 258 and 292.
    float y = 190;
    for (const char* line : contents) {
        const Core::String text(line);
        document.drawText(text, text.length(), 50, y, 0, false);
        y += 34;
    }
}

} // namespace Showcase
