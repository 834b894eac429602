// The TrueType page: system fonts embedded as Type 42 subsets. Greek and Cyrillic (glyph ids
// above 255), CJK, Arabic, Devanagari, kerned pairs and outlined text.

#include "ShowcasePages.h"

using namespace Drawing;

namespace Showcase {

namespace {

// Draws a table of script samples, then kerned pairs at two sizes, then outlined words, all with
// fonts named by their system family. One y runs down the page through drawTrueTypePage. The
// captions use a system font as well, and label leaves that font and a black fill set, so the font
// of a sample is chosen after its caption.
void text(PS::PSDocument& document, const Core::String& line, float x, float y, bool rightToLeft = false)
{
    document.drawText(line, line.length(), x, y, 0, rightToLeft);
}

void label(PS::PSDocument& document, const char* line, float x, float y)
{
    document.setFill(solid(new GrayScaleColor(110)));
    document.setFont(font("Liberation Sans", 8));
    text(document, line, x, y);
    document.setFill(solid(new GrayScaleColor(0)));
}

// One caption and the line below it. `rightToLeft` goes on to drawText unchanged; only the Arabic
// entry sets it.
struct Sample {
    const char* label;
    const char* family;
    const char16_t* text;
    bool rightToLeft;
};

const Sample samples[] = {
    {"Greek and Cyrillic in Liberation Sans: glyph ids above 255", "Liberation Sans",
     u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u2014 \u0414\u043e\u0431\u0440\u044b\u0439 "
     u"\u0434\u0435\u043d\u044c",
     false},
    {"Liberation Serif with composites", "Liberation Serif", u"\u00c4rger \u00fcber \u00d6l, \u00c5se \u00e7a va",
     false},
    {"Chinese and Japanese in Droid Sans Fallback", "Droid Sans Fallback",
     u"\u6f22\u5b57\u3068\u4eee\u540d \u4e2d\u6587\u5b57\u4f53", false},
    {"Arabic in DejaVu Sans, shaped right to left", "DejaVu Sans",
     u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", true},
    {"Devanagari in Lohit Devanagari, shaped", "Lohit Devanagari",
     u"\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e", false},
};

} // namespace

void drawTrueTypePage(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    document.setStroke(nullptr);
    document.setFill(solid(new GrayScaleColor(0)));
    float y = 50;
    // A sample takes 30 from caption to text and 28 to the next caption, so the captions stand at
    // 50, 108, 166, 224 and 282, and y ends at 340.
    for (const Sample& sample : samples) {
        label(document, sample.label, 40, y);
        y += 30;
        document.setFont(font(sample.family, 22));
        text(document, sample.text, 40, y, sample.rightToLeft);
        y += 28;
    }

    label(document, "Kerned pairs in DejaVu Sans at two sizes: one embedded font", 40, y);
    y += 34;
    for (const float size : {28.0f, 16.0f}) {
        document.setFont(font("DejaVu Sans", size));
        text(document, "AVAWAy To Yo LT P. F, Wa", 40, y);
        // The step follows the size: 36 after the 28 point line and 24 after the 16 point one,
        // which takes y from 374 to 434.
        y += size + 8;
    }

    label(document, "Outlined, and outlined over a fill", 40, y);
    y += 46;
    SmartPtr<Stroke> outline(new Stroke);
    outline->setThickness(1.2f);
    outline->setBrush(solid(new RGBColor(20, 40, 140)));
    // Set only after the caption is drawn, which would otherwise be outlined as well.
    document.setStroke(outline);
    // With a stroke but no fill only the outline shows. The stroke stays set for the Arabic word,
    // which gets a fill again and so shows both.
    document.setFill(nullptr);
    document.setFont(font("Liberation Serif", 40));
    text(document, u"Outline \u03a9\u0416", 40, y);
    document.setFill(solid(new RGBColor(255, 200, 40)));
    document.setFont(font("DejaVu Sans", 40));
    text(document, u"\u0645\u0631\u062d\u0628\u0627", 330, y, true);
    document.setStroke(nullptr);
    document.setFill(solid(new GrayScaleColor(0)));
}

} // namespace Showcase
