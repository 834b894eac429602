#pragma once

#include "ConverterOptions.h"

#include "drawing/Geometry.h"
#include "drawing/Matrix.h"

namespace Pdf2Ps {

class Warnings;

// Where a PDF page goes on the sheet.
struct PagePlacement {
    Drawing::SizeF sheet;
    // From the page's space (points, top left, y down, after /Rotate) to the sheet's.
    Drawing::Matrix pageToSheet;
};

// Sizes the sheets: with "match" each page its own size, else the chosen paper, the page fitted
// (shrunk, never enlarged), centred and turned when it fits better that way. A page without a
// usable box (a side under 1 point or longer than the device takes) takes the previous page's
// size, or A4 for the first.
class PageLayout {
public:
    explicit PageLayout(PaperChoice paper) : paper(paper) {}

    // Whether the next page's own box has an area (poppler gives a page without one a default
    // box, which the PDF did not ask for).
    void setNextBoxUsable(bool usable) noexcept { nextBoxUsable = usable; }
    PagePlacement place(double pageWidth, double pageHeight, Warnings& warnings);

private:
    PagePlacement fit(const Drawing::SizeF& page, const Drawing::Matrix& toPage) const;

    PaperChoice paper;
    bool nextBoxUsable = true;
    Drawing::SizeF previousPage{595, 842};
};

} // namespace Pdf2Ps
