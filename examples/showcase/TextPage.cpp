// The text page: every resident standard font, kerning, letter spacing, a long paragraph,
// outlined text and characters a font lacks.

#include "ShowcasePages.h"

#include "fonts/FontProgram.h"

#include <string>

using namespace Drawing;

namespace Showcase {

namespace {

// Draws six blocks down one page, each under a small grey caption. drawTextPage resets the
// transform, stroke and fill, then passes a single y by reference from block to block. Each helper
// moves y by the room it needs, so the order of the calls is the order down the page, and a
// changed step shifts what follows. The current font, fill and stroke live in the document and
// carry over between helpers: label leaves Helvetica 8 and a black fill behind, so a block sets
// its own font after its caption.
const char* const residentFonts[] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats",
};

void text(PS::PSDocument& document, const Core::String& line, float x, float y, float spacing = 0)
{
    document.drawText(line, line.length(), x, y, spacing, false);
}

void label(PS::PSDocument& document, const char* line, float x, float y)
{
    document.setFill(solid(new GrayScaleColor(110)));
    document.setFont(font("Helvetica", 8));
    text(document, line, x, y);
    document.setFill(solid(new GrayScaleColor(0)));
}

// Entered with y = 40, the caption takes 20 and the fourteen names 20 each, so y is 340 on return.
void residentFontNames(PS::PSDocument& document, float& y)
{
    label(document, "The resident fonts, each named in itself", 40, y);
    y += 20;
    for (const char* name : residentFonts) {
        // Set again on every pass, because the label that ends the pass before has left Helvetica
        // 8 in place.
        document.setFont(font(name, 15));
        // Symbol spells its name in Greek; the dingbats have no letters and show their signs.
        if (std::string_view(name) == "ZapfDingbats")
            text(document, u"\u2701\u2702\u2704\u2706\u2708\u2709\u270C\u270E\u2713\u2714\u2780\u2781\u2782", 40, y);
        else if (std::string_view(name) == "Symbol")
            text(document, u"\u03A3\u03C8\u03BC\u03B2\u03BF\u03BB  \u2200\u2203\u2208\u221E\u2248\u2211", 40, y);
        else
            text(document, name, 40, y);
        label(document, name, 330, y);
        y += 20;
    }
}

// The same pairs kerned by the document, and set glyph by glyph, which no pair can reach.
void kerning(PS::PSDocument& document, float& y)
{
    y += 10;
    label(document, "Kerned pairs, then the same glyphs set one by one", 40, y);
    y += 30;
    const SmartPtr<Font> large = font("Times-Roman", 30);
    const Core::String pairs = "AV To Wa";
    document.setFont(large);
    text(document, pairs, 40, y);
    // The program is fetched only for its widths; the drawing itself still uses the font set
    // above.
    const SmartPtr<Fonts::FontProgram> program = document.getResourceManager()->getFont(large);
    float x = 300;
    for (int i = 0; i < pairs.length(); ++i) {
        const Core::String glyph = pairs.subString(i, i);
        text(document, glyph, x, y);
        // Each glyph is measured alone, so x moves by its bare width and A and V come no closer.
        // The 30 has to match the size of `large`, or the glyphs would spread or overlap.
        x += program->measureString(glyph, 30).width;
    }
    y += 20;
}

void spacing(PS::PSDocument& document, float& y)
{
    label(document, "Letter spacing of 0, 2 and 5 points", 40, y);
    y += 20;
    document.setFont(font("Helvetica", 13));
    for (const float extra : {0.0f, 2.0f, 5.0f}) {
        text(document, "SPACED OUT", 40, y, extra);
        y += 18;
    }
}

// Each line is far longer than one block of 220 code characters.
void paragraph(PS::PSDocument& document, float& y)
{
    y += 6;
    label(document, "A paragraph whose lines arrive in several blocks", 40, y);
    y += 16;
    const char* const lines[] = {
        "PostScript text is shown from strings or, with kerning, from arrays of strings and numbers;",
        "a long line is written in blocks of at most 220 characters that the interpreter joins again",
        "on its operand stack, so that the whole line is shown at once, from its origin, in one piece.",
    };
    document.setFont(font("Times-Roman", 10.5f));
    for (const char* line : lines) {
        text(document, line, 40, y);
        y += 14;
    }
}

void outlined(PS::PSDocument& document, float& y)
{
    y += 8;
    label(document, "Filled and outlined", 40, y);
    // Makes room for the 44 point letters under the caption: y goes from 546 to 590.
    y += 44;
    SmartPtr<Stroke> outline(new Stroke);
    outline->setThickness(1.5f);
    outline->setBrush(solid(new RGBColor(20, 40, 140)));
    document.setStroke(outline);
    document.setFill(solid(new RGBColor(255, 200, 40)));
    document.setFont(font("Helvetica-Bold", 44));
    text(document, "Outline AVA", 40, y);
    // Text is outlined for as long as a stroke is set, so without this the caption and the line
    // that missing draws would be outlined too.
    document.setStroke(nullptr);
    document.setFill(solid(new GrayScaleColor(0)));
}

void missing(PS::PSDocument& document, float& y)
{
    // outlined leaves y at the line it drew, 590, so this caption lands at 608 and its text at
    // 626.
    y += 18;
    label(document, "Characters the font lacks are left out", 40, y);
    y += 18;
    document.setFont(font("Helvetica", 13));
    text(document, u"Kanji \u6F22\u5B57, Thai \u0E44\u0E17\u0E22 and Devanagari \u0939\u093F end here.", 40, y);
}

} // namespace

void drawTextPage(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    document.setStroke(nullptr);
    document.setFill(solid(new GrayScaleColor(0)));
    float y = 40;
    residentFontNames(document, y);
    kerning(document, y);
    spacing(document, y);
    paragraph(document, y);
    outlined(document, y);
    missing(document, y);
}

} // namespace Showcase
