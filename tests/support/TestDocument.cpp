/*
 * Cuts the drawing part out of a written page and renders one-page documents for the tests; text
 * it can't find comes back as a "<...>" message, so a comparison fails readably.
 */
#include "support/TestDocument.h"

#include <gtest/gtest.h>

namespace kvpsTest {

std::string drawnBytes(const std::string& document, int page)
{
    // The space after the number ends it: a search for page 1 must not stop at "%%Page:10 ".
    const std::string pageComment = "%%Page:" + std::to_string(page) + " ";
    const size_t pageStart = document.find(pageComment);
    if (pageStart == std::string::npos)
        return "<no page " + std::to_string(page) + ">";
    const std::string opening = "%%EndPageSetup\r\nic\r\n";
    const size_t start = document.find(opening, pageStart);
    const size_t end = document.find("%%PageTrailer\r\n", pageStart);
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "<malformed page " + std::to_string(page) + ">";
    return document.substr(start + opening.size(), end - start - opening.size());
}

Raster renderedPage(const std::string& document, int dpi)
{
    std::vector<Raster> pages = renderOrFail(document, dpi);
    if (pages.size() != 1) {
        ADD_FAILURE() << "expected one rendered page, got " << pages.size();
        return Raster();
    }
    return std::move(pages.front());
}

} // namespace kvpsTest
