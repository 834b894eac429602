#pragma once

#include "kvps.h"

#include <functional>
#include <vector>

namespace Showcase {

// One page of the showcase: its size and what is drawn on it.
struct Page {
    Drawing::SizeF size;
    std::function<void(Drawing::PS::PSDocument&)> draw;
};

const std::vector<Page>& pages();

// A font of `family` in regular style at `size`, and a solid brush of `color`: what every page
// sets most.
inline SmartPtr<Drawing::Font> font(const char* family, float size)
{
    return SmartPtr<Drawing::Font>(new Drawing::Font(Core::String(family), false, false, size));
}
inline SmartPtr<Drawing::Brush> solid(Drawing::Color* color)
{
    return SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(color));
}

// The bytes of a file, empty when it cannot be read: the font programs that pages hand over as a
// source document's own come from files.
Core::ByteArray fileBytes(const char* path);

// What the showcase holds (landscape, so that the document has pages of two sizes).
void drawTitlePage(Drawing::PS::PSDocument& document);

// Colours, strokes, fill rules, curves, rounded rectangles and clipping.
void drawVectorPage(Drawing::PS::PSDocument& document);
// Every resident font, kerning, letter spacing, a long paragraph, outlined text, missing glyphs.
void drawTextPage(Drawing::PS::PSDocument& document);

// System TrueType fonts embedded: Greek, Cyrillic, CJK, Arabic, Devanagari, kerned pairs and
// outlined text.
void drawTrueTypePage(Drawing::PS::PSDocument& document);

// The 35 URW Type 1 fonts handed over as embedded programs, each next to its name.
void drawType1Page(Drawing::PS::PSDocument& document);

// RGB, greyscale, CMYK, indexed, alpha-blended and one-bit images, and one image placed three
// times.
void drawImagePage(Drawing::PS::PSDocument& document);

// Linear and radial gradients in RGB, CMYK and grey, a logo fragment placed five times and shapes
// filled with tiling patterns.
void drawPaintPage(Drawing::PS::PSDocument& document);

// What a renderer of real documents asks for: an even-odd clip, a stencil mask in a spot colour
// over a gradient, line joins, spot tints and a JPEG photograph passed through.
void drawRealDocumentPage(Drawing::PS::PSDocument& document);

// OpenType CFF fonts (Nimbus Sans, Noto Sans CJK) and handed-over TrueType programs, one- and
// two-byte, drawn from text.
void drawConvertedFontPage(Drawing::PS::PSDocument& document);

} // namespace Showcase
