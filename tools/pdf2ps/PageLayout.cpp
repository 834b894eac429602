#include "PageLayout.h"

#include "Warnings.h"

#include <algorithm>
#include <cmath>

namespace Pdf2Ps {

PagePlacement PageLayout::place(double pageWidth, double pageHeight, Warnings& warnings)
{
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth < 1 || pageHeight < 1) {
        warnings.warn("page without a usable box", "sized like the previous page (A4 for the first)");
    } else {
        previousPage = Drawing::SizeF(static_cast<float>(pageWidth), static_cast<float>(pageHeight));
    }
    const double width = previousPage.width;
    const double height = previousPage.height;
    if (paper.match)
        return {previousPage, Drawing::Matrix()};
    const double upright = std::min({1.0, paper.width / width, paper.height / height});
    const double turned = std::min({1.0, paper.width / height, paper.height / width});
    const Drawing::SizeF sheet(static_cast<float>(paper.width), static_cast<float>(paper.height));
    if (turned > upright) {
        // (x, y) -> (s (h - y) + ox, s x + oy): a quarter turn, then centred.
        const double offsetX = (paper.width - turned * height) / 2;
        const double offsetY = (paper.height - turned * width) / 2;
        return {sheet, Drawing::Matrix(0, static_cast<float>(turned), static_cast<float>(-turned), 0,
                                       static_cast<float>(turned * height + offsetX), static_cast<float>(offsetY))};
    }
    const double offsetX = (paper.width - upright * width) / 2;
    const double offsetY = (paper.height - upright * height) / 2;
    return {sheet, Drawing::Matrix(static_cast<float>(upright), 0, 0, static_cast<float>(upright),
                                   static_cast<float>(offsetX), static_cast<float>(offsetY))};
}

} // namespace Pdf2Ps
