#include "PageLayout.h"

#include "Warnings.h"
#include "document/PSDocument.h"

#include <algorithm>
#include <cmath>

namespace Pdf2Ps {

namespace {

// A side the sheet can have: a damaged box may be finite as a double and still too long for the
// device, or for a float at all.
bool usableSide(double side)
{
    return side >= 1 && side <= Drawing::PS::PSDocument::largestPageSide;
}

} // namespace

PagePlacement PageLayout::place(double pageWidth, double pageHeight, Warnings& warnings)
{
    const bool usable = nextBoxUsable && usableSide(pageWidth) && usableSide(pageHeight);
    nextBoxUsable = true;
    if (usable) {
        previousPage = Drawing::SizeF(static_cast<float>(pageWidth), static_cast<float>(pageHeight));
        return fit(previousPage, Drawing::Matrix());
    }
    warnings.warn("page without a usable box", "sized like the previous page (A4 for the first)");
    // The PDF's origin stays at the lower left corner of the substitute size.
    const double shift =
        std::abs(pageHeight) <= Drawing::PS::PSDocument::largestPageSide ? previousPage.height - pageHeight : 0;
    return fit(previousPage, Drawing::Matrix(1, 0, 0, 1, 0, static_cast<float>(shift)));
}

PagePlacement PageLayout::fit(const Drawing::SizeF& page, const Drawing::Matrix& toPage) const
{
    if (paper.match)
        return {page, toPage};
    const double width = page.width;
    const double height = page.height;
    const double upright = std::min({1.0, paper.width / width, paper.height / height});
    const double turned = std::min({1.0, paper.width / height, paper.height / width});
    const Drawing::SizeF sheet(static_cast<float>(paper.width), static_cast<float>(paper.height));
    Drawing::Matrix toSheet;
    if (turned > upright) {
        // (x, y) -> (s (h - y) + ox, s x + oy): a quarter turn, then centred.
        const double offsetX = (paper.width - turned * height) / 2;
        const double offsetY = (paper.height - turned * width) / 2;
        toSheet = Drawing::Matrix(0, static_cast<float>(turned), static_cast<float>(-turned), 0,
                                  static_cast<float>(turned * height + offsetX), static_cast<float>(offsetY));
    } else {
        const double offsetX = (paper.width - upright * width) / 2;
        const double offsetY = (paper.height - upright * height) / 2;
        toSheet = Drawing::Matrix(static_cast<float>(upright), 0, 0, static_cast<float>(upright),
                                  static_cast<float>(offsetX), static_cast<float>(offsetY));
    }
    Drawing::Matrix placement = toPage;
    placement.multiply(toSheet, Drawing::MatrixOrderAppend);
    return {sheet, placement};
}

} // namespace Pdf2Ps
